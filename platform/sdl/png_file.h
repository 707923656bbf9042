#pragma once
// Screenshots as PNG files, written by our own small writer over zlib: a headless run
// that is asked for a screenshot ends by writing one, and a general-purpose writer at
// its usual compression spent over a quarter of such a run on it.
//
// The file is 8-bit RGB, every row filtered by its difference from the row above (the
// street's layers and the menus' panels repeat down the screen), in one zlib stream at
// zlib's fastest level, deflated in horizontal bands on a few threads: a sixth of the
// time or less, for a file 1.3 to 1.9 times the size (a 1280x720 menu in 57 KB, a
// battle in 274 KB).

#include <string>

struct SDL_Surface;

namespace ct {

// Writes `frame`'s pixels to `path`, whole or not at all: the file is written beside it
// under a temporary name and renamed into place once complete, so a failed write leaves
// whatever `path` held before. Any pixel format is accepted (alpha is dropped). On
// failure returns false with the reason in `error` (the path and the system's words).
bool savePng(SDL_Surface* frame, const std::string& path, std::string& error);

}  // namespace ct
