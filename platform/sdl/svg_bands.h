// A first start's pictures rasterised side by side on the machine's cores, a large one in
// bands of rows: each band is exactly those rows of the whole picture (platform/sdl/
// svg_rows.h), so the raster is the one SDL_image gives, byte for byte, in a fraction of
// the time the largest picture alone would take.

#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace ct {

struct SvgRaster {
  const std::string* svg;  // the file's text
  int w, h;                // the size asked
  SDL_Surface* surface = nullptr;  // ARGB8888; none if the text is no picture
  bool opaque = false;             // no see-through pixel in it
};

// Rasterises every one, on up to `threads` threads (at least the caller's), which parse
// the pictures and then rasterise their bands, the largest first.
void rasteriseInBands(std::vector<SvgRaster>& pictures, std::size_t threads);

// How many bands a raster of w x h pixels is cut into: one per 200,000 pixels or so, up
// to `threads` (each band flattens the picture's shapes again).
int bandsFor(int w, int h, std::size_t threads);

}  // namespace ct
