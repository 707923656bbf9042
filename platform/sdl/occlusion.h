#pragma once
// What a frame's later opaque quads hide of the ones drawn before them. A scene draws its
// street's layers first and lays whole-screen panels over them (the intro's cover
// picture over the start menu, a shop's backdrop): drawn in full, each layer costs its
// every pixel, most of which the panel then paints over. Before a frame's quads are
// drawn, the renderer asks this which of them can go:
// - a quad wholly under a later cover (an upright picture on whole pixels copied without
//   blending: it paints every pixel of its rectangle) is left out;
// - a quad that is upright on whole pixels, untinted and at its raster's own size, whose
//   rectangle a later cover spans from side to side across one axis, is cut to the part
//   the cover leaves, its texels cut with it by whole texels. So the street behind the
//   cover slid 72 pixels aside is drawn as a 72-pixel strip.
// A stretched, turned or tinted quad is only ever left out whole: cut, its samples would
// move. A solid upright on whole pixels is cut as a picture is (a dimmed screen under the
// intro's cover is then blended over the strip the cover leaves, not the whole screen).
// What is drawn is the very pixels the whole frame would have shown.

#include <cstddef>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_render.h>

#include "platform/core/math.h"
#include "platform/sdl/atlas.h"

namespace ct {

// The place's corners in its page, in the order of a quad's corners (clockwise from the
// top left), mirrored as asked.
void textureCorners(const Atlas::Place& p, bool flipX, bool flipY, SDL_FPoint (&uv)[4]);

// A quad of the frame, its four corners in the frame's list of vertices.
struct FrameQuad {
  SDL_Texture* texture;  // null: a solid
  SDL_BlendMode blend;
  SDL_Rect bounds;       // the screen's pixels it may touch
  bool cover;            // paints every pixel of `bounds`
  // Set when it may be cut: the raster it copies texel for texel, and its mirroring.
  Atlas::Place raster;
  bool flipX, flipY;
  bool hidden;           // left out
  bool solidRect = false;  // a solid upright on whole pixels: it may be cut too
  bool clipped = false;    // drawn only inside `clip` (then never a cover, never cut)
  SDL_Rect clip{};
};

// The bounds of a quad with these corners on a screen of `screen` pixels, and whether
// it lies upright on whole pixels (then the bounds are its very rectangle).
SDL_Rect quadBounds(const SDL_FPoint (&at)[4], IVec2 screen, bool& uprightOnWholePixels);

class Occlusion {
 public:
  Occlusion() { covers_.reserve(kMaxCovers); }

  struct Hidden {
    int leftOut = 0, cut = 0;
  };
  // Marks the quads [0, count) of `quads` that later ones hide as hidden, and cuts the
  // ones partly hidden (their corners in `vertices`, four a quad, rewritten).
  Hidden hide(FrameQuad* quads, std::size_t count, SDL_Vertex* vertices);

  // The largest covers met are the ones kept: the frame's panels and layers.
  static constexpr std::size_t kMaxCovers = 32;

 private:
  void keep(const SDL_Rect& cover);
  std::vector<SDL_Rect> covers_;  // of the quads after the one looked at
};

}  // namespace ct
