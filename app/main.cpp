// crosstown: the game, or a headless run of it driven by a script (see README.md).

#include <cstdio>

#include "app/command_line.h"
#include "app/session.h"

namespace {

// As fast as the machine goes, every frame the fixed step long.
int runHeadless(const ct::app::Settings& settings) {
  ct::app::Session session(settings);
  if (!session.start()) return 2;
  while (session.frame(settings.fixedDt)) {
  }
  return session.finish();
}

int runWindowed(const ct::app::Settings&) {
  std::fprintf(stderr, "crosstown: the window comes with the SDL back end; use --headless\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ct::app::Settings settings;
  if (int code = ct::app::parseCommandLine(argc, argv, settings); code >= 0) return code;
  return settings.headless ? runHeadless(settings) : runWindowed(settings);
}
