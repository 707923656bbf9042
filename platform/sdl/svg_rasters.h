#pragma once
// Pictures rasterised by SDL_image, one at a time or a first start's side by side on the
// machine's cores, a picture to a thread: SDL_image parses and rasterises each call with
// a parser and a rasteriser of its own, so calls on several threads share nothing.

#include <SDL.h>

#include <string>
#include <vector>

namespace ct {

class Log;

// The SVG at a size, in the renderers' own pixel format: textures made from it need no
// conversion, and a picture looks the same to the last bit whether it was rasterised in
// this run or read back from the store. Null if the text is no picture, or SDL_image
// cannot be loaded (loaded at the first call, which says why in `log`).
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h, Log* log);

struct SvgRaster {
  const std::string* svg;  // the file's text
  int w, h;                // the size asked
  SDL_Surface* surface = nullptr;  // ARGB8888; none if the text is no picture
  bool opaque = false;             // no see-through pixel in it
};

// Rasterises every one, on up to `threads` threads (the caller's among them), the
// largest first, so that the last to finish is a small one.
void rasteriseSideBySide(std::vector<SvgRaster>& pictures, std::size_t threads, Log* log);

}  // namespace ct
