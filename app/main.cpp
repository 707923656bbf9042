// crosstown: the game in a window, or a headless run of it driven by a script (see
// README.md).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/session.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/render/render.h"
#include "platform/sdl/sdl_app.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CROSSTOWN_UNWINDS_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CROSSTOWN_UNWINDS_AT_EXIT 1
#endif
#endif

// A run that has ended (its save closed; its report, screenshot and logs written) ends
// the process there, once the renderer's background writes are done: unwinding the
// window, the GL driver and its threads took some 25 ms of every quit, and the system
// takes all of it back anyway. Builds with a sanitizer unwind, so that their leak check
// sees everything freed; so does a page, where the browser ends the run.
void endProcess(ct::Renderer* renderer, int code) {
#if defined(CROSSTOWN_UNWINDS_AT_EXIT) || defined(__EMSCRIPTEN__)
  (void)renderer;
  (void)code;
#else
  if (renderer) renderer->settle();
  std::fflush(nullptr);
  std::_Exit(code);
#endif
}

// `pictures`: the folder of the game's pictures, found once at start (see data_dir.h).
ct::SdlOptions sdlOptions(const std::string& pictures) {
  ct::SdlOptions o;
  o.assetDir = pictures;
  // A purchase, a payment and a death change these: on a page they are saved at once.
  o.urgentSaveKeys = {std::string(ct::saved::coinvalue.name()), std::string(ct::saved::highscorevalue.name())};
  return o;
}

std::unique_ptr<ct::Renderer> makeOffscreen(ct::app::Session& session, const std::string& pictures, ct::IVec2 size,
                                            std::string& error) {
  ct::SdlOptions options = sdlOptions(pictures);
  options.phases = &session.engine().phases();
  return ct::makeOffscreenRenderer(size, options, &session.engine().log(), error);
}

// In a window, screenshots are of the last frame shown. Headless runs draw nothing until
// a screenshot is taken: then the scene as it stands is drawn once, offscreen, on a frame
// of the screen's size as the run has it now (--size, then the script's `size` lines).
void captureFrom(ct::app::Session& session, std::unique_ptr<ct::Renderer>& offscreen,
                 const std::string& pictures) {
  session.setScreenshotter([&session, &offscreen, pictures](const std::string& path, std::string& error) {
    ct::Renderer* r = session.engine().renderer();
    if (!r && offscreen) {
      const ct::IVec2 screen = session.engine().input().screenSize();
      if (offscreen->outputSize() != screen) {
        offscreen.reset();
        offscreen = makeOffscreen(session, pictures, screen, error);
        if (!offscreen) return false;
      }
      r = offscreen.get();
      {
        ct::PhaseTimer drawing(&session.engine().phases(), ct::Phase::Drawing);
        r->prepare(session.engine().scene());
        ct::drawScene(session.engine().scene(), *r);
        r->end();
      }
      session.frameDrawn(r);
    }
    if (!r) {
      error = "nothing is drawn";
      return false;
    }
    return r->screenshot(path, error);
  });
}

// As fast as the machine goes, every frame the fixed step long, into an offscreen picture
// of the screen's size (1280x720 unless --size says) when a screenshot is asked for.
int runHeadless(const ct::app::Settings& settings, const std::string& pictures) {
  ct::app::Session session(settings);
  std::unique_ptr<ct::Renderer> offscreen;
  captureFrom(session, offscreen, pictures);
  if (!session.start()) return 2;
  if (session.wantsScreenshots()) {
    std::string error;
    offscreen = makeOffscreen(session, pictures, {settings.width, settings.height}, error);
    if (!offscreen) {
      std::fprintf(stderr, "crosstown: cannot draw for a screenshot: %s\n", error.c_str());
      return 2;
    }
  }
  while (session.frame(settings.fixedDt)) {
  }
  const int code = session.finish();
  endProcess(offscreen.get(), code);
  return code;
}

// Said in the window's title too, so a player sees it without the log: a game that
// does not save its progress.
std::string windowNote(const ct::SaveStore& store) {
  if (store.heldByAnotherCopy()) return " (not saving: another copy of the game is playing on this save)";
  if (!store.persistent() && store.path() != ":memory:") return " (not saving: the save file cannot be written)";
  return "";
}

int runWindowed(const ct::app::Settings& settings, const std::string& pictures) {
  // On a page ct::runWindowed returns while the browser goes on running the frames, and
  // the stack it returns through is used again: what the frames use lives on the heap,
  // for as long as the page (in a window, until it closes).
  struct Run {
    explicit Run(const ct::app::Settings& s) : session(s) {}
    ct::app::Session session;
    std::unique_ptr<ct::Renderer> noOffscreen;  // a window draws its own screenshots
    int code = 0;
  };
  auto owned = std::make_unique<Run>(settings);
  Run& run = *owned;
  ct::app::Session& session = run.session;
  captureFrom(session, run.noOffscreen, pictures);
  if (!session.start()) return 2;
  ct::SdlOptions options = sdlOptions(pictures);
  options.title += windowNote(session.engine().store());
  options.fixedDt = settings.fixedDt;
  options.windowSize = {settings.width, settings.height};
  options.keepFrames = session.wantsScreenshots();
  options.frame = [&session](float seconds) { return session.frame(seconds); };
  options.onExit = [&run] {
    run.code = run.session.finish();
    endProcess(run.session.engine().renderer(), run.code);
    return run.code;
  };
#ifdef __EMSCRIPTEN__
  owned.release();  // the page keeps it: ct::runWindowed does not come back here
#endif
  const int windowCode = ct::runWindowed(session.engine(), options);
  return windowCode != 0 ? windowCode : run.code;
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit fails the write that would pass it (EFBIG) instead of killing the
  // game, so the save store treats it as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  ct::app::Settings settings;
  if (int code = ct::app::parseCommandLine(argc, argv, settings); code >= 0) return code;
  // A game without its pictures is a broken install: said at once, not drawn as placeholders.
  std::string looked;
  std::optional<std::string> found = ct::app::findDataDir(looked);
  if (!found) {
    std::fprintf(stderr, "crosstown: cannot find the game's pictures (looked in %s); reinstall the game\n",
                 looked.c_str());
    return 2;
  }
  return settings.headless ? runHeadless(settings, *found) : runWindowed(settings, *found);
}
