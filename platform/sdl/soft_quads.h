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

// A piece of a raster (the part of it a first frame shows, in a page of its own) in a
// draw that stretches the raster: SDL stretches the whole raster from its own texels,
// so the piece is drawn as that stretch would have drawn its pixels, not stretched
// anew by itself.
struct StretchedPiece {
  SDL_Rect to{};  // where SDL puts the whole raster in the frame; empty: not a piece
  int rasterW = 0, rasterH = 0;
  int partX = 0, partY = 0, partW = 0, partH = 0;  // the piece, in the raster's texels
  int pageX = 0, pageY = 0;                        // its top left texel in the page
  explicit operator bool() const { return to.w > 0 && to.h > 0; }
};

// Draws the pixels of `piece`'s stretch that lie within `clip`, tinted and blended (or
// copied) as SDL draws a stretched picture, to the bit. Its samples are read from the
// piece and the frame of edge pixels around it.
void drawStretchedPiece(const StretchedPiece& piece, SDL_Color tint, bool blend, const PagePixels& page, SDL_Rect clip,
                        FramePixels& frame);

// Draws the quad `q` of `page` into `frame`, as quadWay() chose (Copy, Sampled or Turned).
void drawQuad(QuadWay way, const SDL_Vertex* q, bool blend, const PagePixels& page, FramePixels& frame);

// Samples the quad `q` of `page` into `picture` (ARGB8888), tinted, its alpha kept:
// drawn upright and untinted over a frame, the picture gives the pixels drawQuad()
// would, to the rounding of a blend.
void turnInto(const SDL_Vertex* q, const PagePixels& page, FramePixels& picture);

}  // namespace ct
