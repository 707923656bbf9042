/*
 * Words SDL's latest error and writes lines to the log or standard error.
 */
#include "platform/sdl/sdl_report.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/log.h"

namespace ct {

std::string sdlError(std::string_view what) {
  std::string text(what);
  text += ": ";
  text += SDL_GetError();
  return text;
}

void report(Log* log, std::string_view line) {
  if (log) {
    log->line(line);
  } else {
    // A string_view may lack a terminating null, so its length is passed.
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  }
}

}  // namespace ct
