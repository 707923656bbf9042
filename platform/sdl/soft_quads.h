#pragma once
// Quads of a batch drawn straight into a software frame, where SDL's software renderer
// is slow or coarse: a turned picture (its triangle filler samples the nearest texel,
// so a turned limb shows jagged edges, at over 20 ns a pixel), a tinted or faded one
// (its blitter for a colour change goes pixel by pixel through a generic path), a
// mirrored one (turned through a copy made in every draw), an untinted one (blended as
// SDL blends, skipping runs of clear pixels) and an opaque layer copied at its own size.
// Pictures are sampled between their four nearest texels, as a GPU samples a smooth
// texture; the frame around every raster in the atlas gives the samples at a picture's
// edge its own edge pixels. Pictures upright at their own size come out to the bit as
// SDL draws them; stretched ones and solids are left to SDL.

#include <cstdint>

#include <SDL_render.h>

namespace ct {

// A page of the atlas as the software renderer keeps it: ARGB8888.
struct PagePixels {
  const std::uint32_t* pixels;
  int pitch;  // in pixels
  int w, h;
};

// The frame drawn into: RGB888.
struct FramePixels {
  std::uint32_t* pixels;
  int pitch;  // in pixels
  int w, h;
};

enum class QuadWay {
  Sdl,      // left to SDL: an upright picture stretched (as its own texture was), or a solid
  Copy,     // an opaque upright picture at its own size: copied
  Plain,    // an untinted upright picture at its own size: blended as SDL blends, faster
  Sampled,  // tinted or faded: sampled and blended here
  Turned    // turned: sampled and blended here, or drawn from a turned copy
};

// How the quad `q` (corners clockwise from the picture's top left) of a page, drawn
// with `blend` (blended, else copied), is best drawn.
QuadWay quadWay(const SDL_Vertex* q, bool blend, const PagePixels& page);

// Draws the quad `q` of `page` into `frame`, as quadWay() chose (Copy, Sampled or Turned).
void drawQuad(QuadWay way, const SDL_Vertex* q, bool blend, const PagePixels& page, FramePixels& frame);

// Samples the quad `q` of `page` into `picture` (ARGB8888), tinted, its alpha kept:
// drawn upright and untinted over a frame, the picture gives the pixels drawQuad()
// would, to the rounding of a blend.
void turnInto(const SDL_Vertex* q, const PagePixels& page, FramePixels& picture);

}  // namespace ct
