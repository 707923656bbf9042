#pragma once
// The order a frame's quads are drawn in, as batches: a batch is one draw call, of one
// page. Quads of a frame come page after page (a button from one page, its label from
// another, the next button...), and drawn in the order given each change of page would
// end a batch. So a quad joins the latest batch of its page when it overlaps no quad of
// the batches after that one: quads that share no pixel may be drawn in either order,
// and what the frame shows is the same. A batch copies its pictures without blending
// when every one of them is opaque and drawn at full alpha; one that mixes blends
// throughout (an opaque texel blended at full alpha is the texel). Quads clipped to
// another rectangle are of another batch.

#include <cstddef>
#include <vector>

#include <SDL_render.h>

#include "platform/sdl/occlusion.h"

namespace ct {

class Batches {
 public:
  Batches();

  struct Batch {
    int first, end;  // quads [first, end) once ordered
    SDL_BlendMode blend;
  };
  // Puts the `count` quads that are not hidden first in `quads`, batch by batch (their
  // corners, four a quad, moved with them in `vertices`), and returns the batches.
  // Allocates nothing once its room has grown to a frame's quads.
  const std::vector<Batch>& order(std::vector<FrameQuad>& quads, std::vector<SDL_Vertex>& vertices, std::size_t count);

  // How many of the latest batches a quad may pass over to join its page's.
  static constexpr std::size_t kLookBack = 8;

 private:
  struct Open {
    const FrameQuad* first;
    bool blends;
    int head, tail;  // a list of quads through next_
  };
  std::vector<Open> open_;
  std::vector<int> next_;
  std::vector<Batch> batches_;
  std::vector<FrameQuad> quads_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace ct
