#include "app/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bot/bot.h"
#include "bot/invariants.h"
#include "bot/monkey.h"
#include "platform/engine.h"
#include "platform/harness/script_text.h"
#include "platform/render/render.h"
#include "platform/store/save_store.h"
#include "scenes/key_bindings.h"
#include "scenes/scenes.h"
#include "scenes/settings.h"

namespace ct::app {
namespace {

// Room for the costs of the frames asked for, or of about an hour at 60 frames a second.
std::size_t costCapacity(const Settings& s) {
  constexpr std::int64_t kHour = 60 * 60 * 60, kMost = 1 << 22;
  return std::size_t(std::clamp<std::int64_t>(s.frames.value_or(kHour), 1, kMost));
}

void say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The local ad network as the command line set it; no unit id keeps the test unit.
ct::AdSettings adSettings(const Settings& s) {
  ct::AdSettings ads;
  if (!s.ads.unit.empty()) ads.unitId = s.ads.unit;
  ads.latency = s.ads.latency;
  ads.fill = s.ads.fill;
  ads.length = s.ads.length;
  return ads;
}

}  // namespace

Session::Session(const Settings& settings)
    : settings_(settings), costs_(costCapacity(settings)), drawCalls_(costCapacity(settings)), started_(PhaseTimes::Clock::now()) {}

Session::~Session() {
  if (keysLog_) std::fclose(keysLog_);
  if (engine_) engine_->input().watch(nullptr);
  if (engine_) engine_->device().watchFullscreen(nullptr);
  if (engine_) engine_->setBeforeFrame(nullptr);
  bot_.reset();
  monkey_.reset();
  player_.reset();
  engine_.reset();
  store_.reset();
}

bool Session::readScript(script::Script& out) {
  const std::string& path = settings_.scriptPath;
  std::string text, error;
  if (!script::readFile(path, text, error)) {
    say("crosstown: cannot read the script " + path + ": " + error);
    return false;
  }
  out = script::parse(text, path);
  for (const std::string& e : out.errors) say(e);
  return out.ok();
}

// A replay plays as its session was begun: its seed, first scene and ad network.
void Session::takeHeader(const script::Header& h) {
  if (h.seed) settings_.seed = *h.seed;
  if (h.scene) settings_.scene = *h.scene;
  if (h.adUnit) settings_.ads.unit = *h.adUnit;
  if (h.adLatency) settings_.ads.latency = *h.adLatency;
  if (h.adFill) settings_.ads.fill = *h.adFill;
  if (h.adLength) settings_.ads.length = *h.adLength;
}

// A replay begins from the saved keys its session began with, and from those alone: a
// save holding others would play a different game.
bool Session::beginWithRecordedKeys(const script::Header& h) {
  for (const auto& saved : store_->all()) {
    const std::string& key = saved.first;  // named, since a lambda may not capture a structured binding here
    const bool recorded = std::any_of(h.keys.begin(), h.keys.end(), [&](const auto& k) { return k.first == key; });
    if (!recorded) {
      say("crosstown: " + settings_.scriptPath + " replays a session from its own saved keys, but the save " +
          settings_.savePath + " holds " + script::writtenName(key) + " besides; play it on a new save (--save :memory:)");
      return false;
    }
  }
  for (const auto& [key, value] : h.keys) store_->setInt(key, value);
  // Written now, so the first frame writes no more than the session's first frame did.
  store_->flush();
  return true;
}

// --record, and for a session in a window on a save of its own, the kept replay unless
// the player turned them off (it joins the kept ones once the session is over).
bool Session::startRecording() {
  RecordedOptions o;
  o.seed = settings_.seed;
  o.scene = settings_.scene;
  o.adUnit = settings_.ads.unit;
  o.adLatency = settings_.ads.latency;
  o.adFill = settings_.ads.fill;
  o.adLength = settings_.ads.length;
  o.keys = store_->all();
  std::string error;
  if (!settings_.recordPath.empty() && !recorder_.open(settings_.recordPath, o, error)) {
    say("crosstown: cannot write the recording " + settings_.recordPath + ": " + error);
    return false;
  }
  if (!settings_.headless && store_->persistent() && settings::recordReplays.read(*store_, &engine_->log()) == 1) {
    // The game plays on without it: a replay is a help, not a part of the game.
    std::FILE* file = keptReplays_.begin(store_->path(), error);  // the resolved save path
    if (!file || !recorder_.open(file, keptReplays_.newPath(), o, error)) {
      say("crosstown: cannot keep this session's replay: " + error);
      keptReplays_.drop();
    }
  }
  if (recorder_.recording()) {
    engine_->input().watch(&recorder_);
    engine_->device().watchFullscreen([this](bool on) { recorder_.fullscreen(on); });
  }
  recordedCommits_ = store_->commits();
  return true;
}

void Session::flushRecording() {
  for (const Recorder::Failure& failed : recorder_.flush()) {
    const std::string frame = " in frame " + std::to_string(engine_->time().frameCount());
    if (keptReplays_.begun() && failed.path == keptReplays_.newPath()) {
      say("crosstown: cannot write this session's replay" + frame + ": " + failed.why +
          "; the replays kept before stay as they were");
      keptReplays_.drop();
    } else {
      recordFailure_ = "crosstown: cannot write the recording " + failed.path + ": " + failed.why + frame +
                       "; it stops there";
      say(recordFailure_);
    }
  }
}

// The recordings end with their end mark; this session's replay joins the kept ones
// once it is whole.
void Session::endRecording() {
  recorder_.end();
  flushRecording();
  const std::vector<std::string> whole = recorder_.close();
  if (!keptReplays_.begun()) return;
  std::string error;
  if (std::find(whole.begin(), whole.end(), keptReplays_.newPath()) == whole.end()) {
    say("crosstown: cannot write this session's replay " + keptReplays_.newPath() +
        " to its end; the replays kept before stay as they were");
    keptReplays_.drop();
  } else if (!keptReplays_.keep(error)) {
    say("crosstown: cannot keep this session's replay: " + error);
  }
}

bool Session::screenshotsWanted(const script::Script& s) const {
  if (!settings_.screenshotPath.empty()) return true;
  return std::any_of(s.actions.begin(), s.actions.end(),
                     [](const script::Action& a) { return a.verb == script::Verb::Screenshot; });
}

bool Session::start() {
  script::Script script;
  if (!settings_.scriptPath.empty() && !readScript(script)) return false;
  takeHeader(script.header);
  wantsScreenshots_ = screenshotsWanted(script);
  if (!screenshotter_ && wantsScreenshots_) {
    say("crosstown: screenshots need the drawing back end, which this build lacks");
    return false;
  }

  // A window opens at once: another copy that plays on the save is waited for only as
  // long as one that is closing takes, and then this copy plays on without saving.
  store_ = std::make_unique<SaveStore>(settings_.savePath, &storeLog_, SaveStore::kPatience,
                                       settings_.headless ? std::nullopt : std::optional(SaveStore::kQuickLockWait));
  if (script.header.replaysSession() && !beginWithRecordedKeys(script.header)) return false;
  engine_ = std::make_unique<Engine>(*store_, settings_.seed, adSettings(settings_));
  registerScenes(engine_->scenes());
  engine_->bindings().setTable(storedKeyBindings(*store_, &engine_->log()));
  engine_->focus().setTable(focusTable(*store_));
  settings::apply(*engine_);
  if (!engine_->scenes().has(settings_.scene)) {
    say("crosstown: there is no scene " + std::to_string(settings_.scene) + " (there are " +
        std::to_string(engine_->scenes().count()) + ", from 0)\nrun crosstown --help for the options");
    return false;
  }
  engine_->input().setScreenSize({settings_.width, settings_.height});
  engine_->scenes().openNow(settings_.scene);
  if (!settings_.scriptPath.empty()) {
    player_ = std::make_unique<ScriptPlayer>(*engine_, std::move(script));
    if (screenshotter_) player_->setScreenshotter(screenshotter_);
    player_->onSet([this](const std::string& key, int value) { recorder_.set(key, value); });
  }
  if (!settings_.keysLogPath.empty() && !openKeysLog()) return false;
  if (!startRecording()) return false;
  if (settings_.autopilot == Autopilot::Bot || settings_.autopilot == Autopilot::Novice)
    bot_ = std::make_unique<Bot>(*engine_, settings_.seed,
                                 settings_.autopilot == Autopilot::Novice ? Bot::Skill::Novice : Bot::Skill::Expert);
  if (settings_.autopilot == Autopilot::Monkey) monkey_ = std::make_unique<Monkey>(*engine_, settings_.seed);
  if (settings_.autopilot != Autopilot::None) rules_ = std::make_unique<Invariants>(*engine_);
  engine_->setBeforeFrame([this] { beforeFrame(); });
  return true;
}

// One line a frame: the frame's number, then every saved key as KEY=VALUE, sorted, the key
// written as a script writes it (quoted and escaped when it holds more than a plain word);
// the first line (frame 0) holds what the store opened with. A log that cannot take that
// first line stops the run before it begins, like a log that cannot be opened.
bool Session::openKeysLog() {
  keysLog_ = std::fopen(settings_.keysLogPath.c_str(), "w");
  if (!keysLog_ || !logKeys()) {
    say("crosstown: cannot write the keys log " + settings_.keysLogPath + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

// False when the line did not reach the file (a full disk, a file size limit).
bool Session::logKeys() {
  std::string line = std::to_string(engine_->time().frameCount());
  for (const auto& [key, value] : store_->all()) {
    line += ' ';
    line += script::writtenName(key);
    line += '=';
    line += std::to_string(value);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), keysLog_);
  loggedCommits_ = store_->commits();
  return std::fflush(keysLog_) == 0 && !std::ferror(keysLog_);
}

// A log with a line missing no longer tells the run as it went: it is said at once,
// nothing more is written to it, and the run ends as failed.
void Session::logKeysOrStop() {
  if (logKeys()) return;
  keysLogFailure_ = "crosstown: cannot write the keys log " + settings_.keysLogPath + " in frame " +
                    std::to_string(engine_->time().frameCount()) + ": " + std::strerror(errno) +
                    "; it stops there";
  say(keysLogFailure_);
  std::fclose(keysLog_);
  keysLog_ = nullptr;
}

// The script's lines first, so a script can set the stage for the bot or the monkey.
void Session::beforeFrame() {
  if (player_) player_->beforeFrame();
  if (bot_) bot_->beforeFrame();
  if (monkey_) monkey_->beforeFrame();
}

bool Session::frameLimitReached() const {
  return settings_.frames && std::int64_t(engine_->time().frameCount()) >= *settings_.frames;
}

bool Session::frame(float seconds) {
  if (frameLimitReached()) return false;
  if (player_) seconds = player_->frameSeconds(seconds);
  recorder_.frameTime(seconds);
  {
    FrameTimer timer(costs_);
    engine_->frame(seconds);
  }
  views_.look(*engine_);
  if (engine_->renderer() || !wantsScreenshots_) frameDrawn(engine_->renderer());
  if (recorder_.recording()) flushRecording();
  if (store_->commits() != recordedCommits_) {
    recordedCommits_ = store_->commits();
    if (recorder_.recording()) recorder_.keys(store_->all());
  }
  if (keysLog_ && store_->commits() != loggedCommits_) logKeysOrStop();
  if (rules_ && broken_.empty() && !rules_->check(broken_)) {
    broken_ = "crosstown: a rule of the game broke in frame " + std::to_string(engine_->time().frameCount()) +
              " (scene " + std::to_string(engine_->scenes().currentNumber()) + "): " + broken_;
    return false;
  }
  if (engine_->quitRequested() || frameLimitReached()) return false;
  return scriptLetsRunOn();
}

void Session::frameDrawn(const Renderer* drawn) {
  engine_->phases().freeze(started_);
  if (drawn) drawCalls_.add(drawn->drawCalls());
}

bool Session::scriptLetsRunOn() const {
  if (!player_) return true;
  switch (player_->state()) {
    case ScriptPlayer::State::Running: return true;
    // A frame limit, the bot or the monkey runs on after it.
    case ScriptPlayer::State::Done: return settings_.frames.has_value() || rules_;
    case ScriptPlayer::State::Quit:
    case ScriptPlayer::State::Failed: return false;
  }
  return false;
}

int Session::finish() {
  int code = 0;
  if (recorder_.recording()) endRecording();
  if (player_ && player_->state() == ScriptPlayer::State::Failed) {
    say(player_->failure());
    code = player_->failureExitCode();
  } else if (player_ && player_->state() == ScriptPlayer::State::Running) {
    say(player_->file() + ":" + std::to_string(player_->pendingLine()) + ": the run ended after " +
        std::to_string(engine_->time().frameCount()) + " frames, before this line was done");
    code = 1;
  }
  if (!broken_.empty()) {
    say(broken_);
    code = 1;
  }
  if (!keysLogFailure_.empty()) {
    say(keysLogFailure_);
    code = std::max(code, 1);
  }
  if (!recordFailure_.empty()) {
    say(recordFailure_);
    code = std::max(code, 1);
  }
  std::string error;
  if (!settings_.screenshotPath.empty() && !screenshotter_(settings_.screenshotPath, error)) {
    say("crosstown: cannot write the screenshot " + settings_.screenshotPath + ": " + error);
    code = std::max(code, 1);
  }
  // A run whose changes are lost does not end as if all were well.
  if (store_->close() == SaveStore::Outcome::lost) code = std::max(code, 3);
  nlohmann::json stats;
  if (!settings_.statsPath.empty()) {
    stats = runStats(*engine_, costs_, drawCalls_, views_, settings_.seed);
    if (bot_)
      stats["bot"] = {{"battles", bot_->battles()},
                      {"purchases", bot_->purchases()},
                      {"battle_log", bot_->battleLog().report()}};
  }
  if (!settings_.statsPath.empty() && !writeStats(settings_.statsPath, stats, error)) {
    say("crosstown: cannot write the report " + settings_.statsPath + ": " + error);
    code = std::max(code, 1);
  }
  return code;
}

}  // namespace ct::app
