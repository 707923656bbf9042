#include "platform/sdl/occlusion.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {

bool whole(float v) { return std::floor(v) == v; }

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Takes off `r` what `cover` hides of it, where the rest is one rectangle: the cover
// spans it across one axis and reaches past one of its ends on the other. True if cut.
bool trim(const SDL_Rect& cover, SDL_Rect& r) {
  int left = r.x, right = r.x + r.w, top = r.y, bottom = r.y + r.h;
  int cLeft = cover.x, cRight = cover.x + cover.w, cTop = cover.y, cBottom = cover.y + cover.h;
  if (cTop <= top && cBottom >= bottom) {
    if (cLeft <= left && cRight > left) left = cRight;
    else if (cRight >= right && cLeft < right) right = cLeft;
  } else if (cLeft <= left && cRight >= right) {
    if (cTop <= top && cBottom > top) top = cBottom;
    else if (cBottom >= bottom && cTop < bottom) bottom = cTop;
  }
  if (left == r.x && right == r.x + r.w && top == r.y && bottom == r.y + r.h) return false;
  r = {left, top, right - left, bottom - top};
  return true;
}

// One side of the part `kept` of a quad whose side starts at `from` on the screen: the
// texels of the place's side `at`, `size` that show there, mirrored or not.
void cutSide(int from, int keptAt, int keptSize, bool mirrored, int& at, int& size) {
  int first = keptAt - from;
  at = mirrored ? at + size - first - keptSize : at + first;
  size = keptSize;
}

// The quad cut to `kept`, a part of its rectangle: its corners and, of a picture, its
// texels.
void cut(const FrameQuad& q, const SDL_Rect& kept, SDL_Vertex* corners) {
  SDL_FPoint uv[4]{};
  if (q.raster) {
    Atlas::Place p = q.raster;
    cutSide(int(corners[0].position.x), kept.x, kept.w, q.flipX, p.x, p.w);
    cutSide(int(corners[0].position.y), kept.y, kept.h, q.flipY, p.y, p.h);
    textureCorners(p, q.flipX, q.flipY, uv);
  }
  float left = float(kept.x), top = float(kept.y), right = float(kept.x + kept.w), bottom = float(kept.y + kept.h);
  const SDL_FPoint at[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int i = 0; i < 4; ++i) {
    corners[i].position = at[i];
    corners[i].tex_coord = uv[i];
  }
}

}  // namespace

SDL_Rect quadBounds(const SDL_FPoint (&at)[4], IVec2 screen, bool& uprightOnWholePixels) {
  uprightOnWholePixels = at[0].y == at[1].y && at[1].x == at[2].x && at[2].y == at[3].y && at[3].x == at[0].x &&
                         at[0].x < at[1].x && at[0].y < at[3].y && whole(at[0].x) && whole(at[0].y) &&
                         whole(at[2].x) && whole(at[2].y);
  auto [left, right] = std::minmax({at[0].x, at[1].x, at[2].x, at[3].x});
  auto [top, bottom] = std::minmax({at[0].y, at[1].y, at[2].y, at[3].y});
  // A turned quad or one off whole pixels may touch a pixel it only grazes: a pixel's
  // margin all round.
  float margin = uprightOnWholePixels ? 0.f : 1.f;
  int x0 = int(std::floor(std::clamp(left - margin, 0.f, float(screen.x))));
  int y0 = int(std::floor(std::clamp(top - margin, 0.f, float(screen.y))));
  int x1 = int(std::ceil(std::clamp(right + margin, 0.f, float(screen.x))));
  int y1 = int(std::ceil(std::clamp(bottom + margin, 0.f, float(screen.y))));
  return {x0, y0, x1 - x0, y1 - y0};
}

Occlusion::Hidden Occlusion::hide(FrameQuad* quads, std::size_t count, SDL_Vertex* vertices) {
  covers_.clear();
  Hidden hidden;
  for (std::size_t i = count; i-- > 0;) {
    FrameQuad& q = quads[i];
    SDL_Rect kept = q.bounds;
    bool trimmed = false;
    for (const SDL_Rect& cover : covers_) {
      if (contains(cover, kept)) {
        q.hidden = true;
        break;
      }
      // What one cover leaves, another may hide.
      trimmed |= trim(cover, kept);
    }
    if (q.hidden) {
      ++hidden.leftOut;
      continue;
    }
    if (trimmed && (q.raster || q.solidRect)) {
      cut(q, kept, vertices + i * 4);
      ++hidden.cut;
    }
    if (q.cover) keep(q.bounds);
  }
  return hidden;
}

void Occlusion::keep(const SDL_Rect& cover) {
  if (empty(cover)) return;
  if (covers_.size() < kMaxCovers) {
    covers_.push_back(cover);
    return;
  }
  auto area = [](const SDL_Rect& r) { return long(r.w) * r.h; };
  auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                   [&](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); });
  if (area(*smallest) < area(cover)) *smallest = cover;
}

}  // namespace ct
