// The game on a page: the browser calls the frames (at its display's beat, never more
// than 60 a second, or as fast as it can for a harness run with a fixed step), and the
// page's script tells the game when the page is hidden or left.
//
// The page also keeps a journal of the save in the browser's synchronous storage (see
// web/page/page.js): a copy of the save file to the browser's storage takes a while and
// may never finish when the page goes, so at a purchase, a payment, a death and when
// the page is hidden or left the page keeps every key and value of the store at once,
// and at the next start a journal newer than the copy is written into the save before
// the game opens it. Between the page and the game they go as lines "key<TAB>value".

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdl/front_end_parts.h"
#include "platform/store/save_store.h"
#include "platform/web/page.h"
#include "platform/web/save_watch.h"

namespace ct {

namespace {

// A beat shorter than this is a faster display's: that frame is skipped, so the game
// never runs faster than 60 frames a second (the rest of a 1/60 s frame is the beat's
// jitter).
constexpr double kShortestFrameMs = 1000.0 / 60 - 4;

struct PageRun {
  PageRun(std::unique_ptr<SdlFrontEnd> f, Engine& e, const SdlOptions& o)
      : frontEnd(std::move(f)), engine(e), options(o), saves(e.store(), o.urgentSaveKeys) {}
  std::unique_ptr<SdlFrontEnd> frontEnd;
  Engine& engine;
  SdlOptions options;
  SaveWatch saves;
  SdlFrontEnd::Step step;
  EventPump* pump = nullptr;
  std::function<void()> afterFrame;  // the front end's: the sound device, the sounds
  double lastMs = 0;
  bool drawn = false;
  bool over = false;
};

// The lines as keys and values, or nothing at all when one line is not a key and a
// 32-bit integer (a journal is written whole or not at all).
bool readLines(std::string_view text, std::vector<std::pair<std::string, std::int32_t>>& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) return false;
    const std::string_view digits = line.substr(tab + 1);
    std::int32_t value = 0;
    const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || at != digits.data() + digits.size()) return false;
    out.emplace_back(std::string(line.substr(0, tab)), value);
  }
  return true;
}

// The one run on the page; it lives as long as the page does.
PageRun* run = nullptr;
// The page's safe area in CSS pixels (left, top, right, bottom), as the page last said.
float safeArea[4] = {};

// As focus loss on the desktop: the engine flushes the store and does what the game's
// table says (the battle pauses); then the file goes to the browser's storage at once.
void pauseAndSave(PageRun& r) {
  r.engine.loseFocus();
  r.saves.copyNow();
}

}  // namespace

void SdlFrontEnd::run(const Step& step) {
  ct::run->step = step;
  ct::run->pump = &parts_->pump;
  ct::run->pump->setSafeArea(safeArea[0], safeArea[1], safeArea[2], safeArea[3]);
  ct::run->afterFrame = [parts = parts_.get()] { parts->afterFrame(); };
  ct::run->lastMs = emscripten_get_now() - 1000.0 / 60;
  emscripten_set_main_loop_arg(
      [](void* arg) {
        (void)arg;
        PageRun& r = *ct::run;
        if (r.over) return;
        const double now = emscripten_get_now();
        const bool fixed = r.options.fixedDt > 0;
        if (!fixed && now - r.lastMs < kShortestFrameMs) return;
        const float seconds = fixed ? r.options.fixedDt : float((now - r.lastMs) / 1000);
        r.lastMs = now;

        EventPump& pump = *r.pump;
        pump.poll();  // a lost focus goes to Engine::loseFocus, as on the desktop
        bool goOn = !pump.quit() && !r.engine.quitRequested() && r.step(seconds) && !r.engine.quitRequested();
        r.saves.afterFrame();
        if (!r.drawn) page::firstFrameDrawn();
        if (goOn) r.afterFrame();
        r.drawn = true;
        if (goOn) return;

        r.over = true;
        emscripten_cancel_main_loop();
        const int code = r.options.onExit ? r.options.onExit() : 0;
        r.engine.flushStore();
        r.saves.copyNow();
        page::ended(code);
      },
      nullptr, 0, 0);
  // A harness run with a fixed step does not wait for the display, as headless runs do not.
  if (parts_->options.fixedDt > 0) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // Leaves the caller here, with everything it holds alive, while the browser runs the frames.
  emscripten_exit_with_live_runtime();
}

int runWindowed(Engine& engine, const SdlOptions& options) {
  std::unique_ptr<SdlFrontEnd> frontEnd = openFrontEnd(engine, options);
  if (!frontEnd) return 1;
  SdlFrontEnd& fe = *frontEnd;
  ct::run = new PageRun(std::move(frontEnd), engine, options);
  fe.run([&engine, &options = ct::run->options](float seconds) {
    if (options.frame) return options.frame(seconds);
    engine.frame(seconds);
    return true;
  });
  return 0;  // never reached: the page runs on
}

}  // namespace ct

// The page is hidden (another tab, the phone's home screen) or being left: the battle
// pauses and the save goes to the browser's storage now, as on the desktop at focus loss.
extern "C" EMSCRIPTEN_KEEPALIVE void crosstown_page_hidden() {
  if (!ct::run || ct::run->over) return;
  ct::pauseAndSave(*ct::run);
}

// The page's safe area changed (a notch, rounded corners, a home bar): insets in CSS
// pixels from the left, top, right and bottom. Kept for the run when it has not begun.
extern "C" EMSCRIPTEN_KEEPALIVE void crosstown_safe_area(double left, double top, double right, double bottom) {
  ct::safeArea[0] = float(left), ct::safeArea[1] = float(top), ct::safeArea[2] = float(right),
  ct::safeArea[3] = float(bottom);
  if (ct::run && ct::run->pump) ct::run->pump->setSafeArea(ct::safeArea[0], ct::safeArea[1], ct::safeArea[2], ct::safeArea[3]);
}

// The safe area as the game lays out in it, in canvas pixels: the left, top, right or
// bottom inset (side 0 to 3), for the page's test driver.
extern "C" EMSCRIPTEN_KEEPALIVE int crosstown_safe_inset(int side) {
  if (!ct::run) return 0;
  const ct::SafeInsets in = ct::run->engine.input().safeInsets();
  return side == 0 ? in.left : side == 1 ? in.top : side == 2 ? in.right : in.bottom;
}

// A saved key as the game holds it now (0 before the game runs), for the page's test driver.
extern "C" EMSCRIPTEN_KEEPALIVE int crosstown_saved_key(const char* key) {
  return ct::run ? ct::run->engine.store().getInt(key) : 0;
}

// Every key and value of the store as lines "key<TAB>value" (empty before the game runs),
// for the page's journal of the save; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* crosstown_save_snapshot() {
  static std::string lines;
  lines.clear();
  if (!ct::run) return lines.c_str();
  for (const auto& [key, value] : ct::run->engine.store().all()) {
    lines += key;
    lines += '\t';
    lines += std::to_string(value);
    lines += '\n';
  }
  return lines.c_str();
}

// Before the game starts: writes the journal's keys and values into the save at `path`,
// in one commit, through the store the game itself opens. 1 when they are in the file,
// 0 when the lines are bad (nothing is written) or the file would not take them (the
// store says why in the log).
extern "C" EMSCRIPTEN_KEEPALIVE int crosstown_apply_journal(const char* path, const char* lines) {
  std::vector<std::pair<std::string, std::int32_t>> values;
  if (!ct::readLines(lines, values)) return 0;
  ct::SaveStore store(path);
  if (!store.persistent() || store.heldByAnotherCopy()) return 0;
  for (const auto& [key, value] : values) store.setInt(key, value);
  return store.close() == ct::SaveStore::Outcome::saved ? 1 : 0;
}

// When this tab takes the saving over from a tab that is gone: every key of the save
// that tab left in the browser's storage (copied to `path`) into the running game's
// store, flushed at once, so what this tab played without saving gives way to it.
// 1 when they are in, 0 when the file cannot be read (the store says why in the log).
extern "C" EMSCRIPTEN_KEEPALIVE int crosstown_adopt_save(const char* path) {
  if (!ct::run) return 0;
  ct::SaveStore stored(path);
  if (!stored.persistent()) return 0;
  for (const auto& [key, value] : stored.all()) ct::run->engine.store().setInt(key, value);
  ct::run->engine.flushStore();
  return 1;
}

// Frames run so far, for the page's test driver and its figures.
extern "C" EMSCRIPTEN_KEEPALIVE double crosstown_frames() {
  return ct::run ? double(ct::run->engine.time().frameCount()) : 0;
}
