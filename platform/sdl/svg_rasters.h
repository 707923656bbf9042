#pragma once
// Pictures rasterised by SDL_image, one at a time or a first start's side by side on the
// machine's cores: SDL_image parses and rasterises each call with a parser and a
// rasteriser of its own, so calls on several threads share nothing.
//
// A picture fills the size asked to its last pixel: its root's width and height are set
// to that size and its viewBox is stretched onto it along each side on its own. Left to
// itself SDL_image keeps the art's proportions, and a raster whose side comes out half a
// pixel short has a see-through edge, a seam wherever tiles of it meet.
//
// A large raster is rasterised in bands of rows, each band the same SVG with its root
// showing only the band's part of the viewBox, so that a first start spreads one
// screen-sized layer over several threads. The bands depend on the raster's size alone,
// so a raster comes out the same, to the last bit, whichever way it was made.

#include <SDL.h>

#include <string>
#include <vector>

namespace ct {

class Log;

// The SVG's text with its root set to rasterise rows [top, bottom) of a w x h raster
// (the root's width, height, viewBox and preserveAspectRatio replaced), or empty when
// its root has no viewBox and no width and height to make one of.
std::string svgRows(const std::string& svg, int w, int h, int top, int bottom);

// The rows of each band of a w x h raster: a band's first row, the next band's first
// row after it, h last. One band for a raster of kBandPixels or fewer.
constexpr int kBandPixels = 1 << 17;
std::vector<int> bandRows(int w, int h);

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

// Rasterises every one, on up to `threads` threads (the caller's among them), a band to a
// thread, the largest first, so that the last to finish is a small one.
void rasteriseSideBySide(std::vector<SvgRaster>& pictures, std::size_t threads, Log* log);

}  // namespace ct
