#pragma once
// How the SDL back end speaks of trouble: every failed SDL call is reported with SDL's
// own error text, as one line of the game's log (or of standard error without one).

#include <string>
#include <string_view>

namespace ct {

class Log;

// "what: <SDL's error text>". SDL_image, SDL_ttf and SDL_mixer keep their errors there too.
std::string sdlError(std::string_view what);

// One line to `log`, or to standard error when there is no log.
void report(Log* log, std::string_view line);

}  // namespace ct
