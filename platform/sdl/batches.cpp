#include "platform/sdl/batches.h"

#include <algorithm>

namespace ct {

namespace {

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool sameBatch(const FrameQuad& a, const FrameQuad& b) {
  return a.texture == b.texture && a.clipped == b.clipped && (!a.clipped || SDL_RectEquals(&a.clip, &b.clip));
}

}  // namespace

Batches::Batches() {
  open_.reserve(64);
  batches_.reserve(64);
}

const std::vector<Batches::Batch>& Batches::order(std::vector<FrameQuad>& quads, std::vector<SDL_Vertex>& vertices,
                                                  std::size_t count) {
  open_.clear();
  next_.assign(count, -1);
  for (int i = 0; i < int(count); ++i) {
    const FrameQuad& q = quads[std::size_t(i)];
    if (q.hidden) continue;
    const bool blends = q.blend != SDL_BLENDMODE_NONE;
    int joins = -1;
    const int oldest = int(open_.size()) - int(std::min(open_.size(), kLookBack));
    for (int b = int(open_.size()) - 1; b >= oldest && joins < 0; --b) {
      const Open& o = open_[std::size_t(b)];
      if (sameBatch(*o.first, q)) {
        joins = b;
        break;
      }
      bool passes = true;
      for (int k = o.head; k >= 0 && passes; k = next_[std::size_t(k)]) passes = !overlap(quads[std::size_t(k)].bounds, q.bounds);
      if (!passes) break;
    }
    if (joins < 0) {
      open_.push_back({&q, blends, i, i});
      continue;
    }
    Open& o = open_[std::size_t(joins)];
    next_[std::size_t(o.tail)] = i;
    o.tail = i;
    o.blends = o.blends || blends;
  }
  // Laid out batch after batch.
  quads_.clear();
  vertices_.clear();
  batches_.clear();
  for (const Open& o : open_) {
    const int first = int(quads_.size());
    for (int k = o.head; k >= 0; k = next_[std::size_t(k)]) {
      quads_.push_back(quads[std::size_t(k)]);
      const SDL_Vertex* corners = &vertices[std::size_t(k) * 4];
      vertices_.insert(vertices_.end(), corners, corners + 4);
    }
    batches_.push_back({first, int(quads_.size()), o.blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE});
  }
  std::copy(quads_.begin(), quads_.end(), quads.begin());
  std::copy(vertices_.begin(), vertices_.end(), vertices.begin());
  return batches_;
}

}  // namespace ct
