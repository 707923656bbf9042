#include "platform/sdl/shown_parts.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {

// A draw put on whole pixels moves by up to a pixel; a stretched one samples a texel
// beyond what it covers. The parts are that much larger, and covers that much smaller.
constexpr float kScreenMargin = 2.f;
constexpr int kTexelMargin = 2;

struct Area {
  float x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// What a cover leaves of an area: none when it holds all of it, a shorter area when it
// spans it across and lies over one end, else all of it (the bounds of what shows).
Area uncovered(Area a, const Area& c) {
  const bool acrossX = c.x0 <= a.x0 && c.x1 >= a.x1;
  const bool acrossY = c.y0 <= a.y0 && c.y1 >= a.y1;
  if (acrossX && acrossY) return {0, 0, 0, 0};
  if (acrossY) {
    if (c.x0 <= a.x0 && c.x1 > a.x0) a.x0 = c.x1;
    if (c.x1 >= a.x1 && c.x0 < a.x1) a.x1 = c.x0;
  }
  if (acrossX) {
    if (c.y0 <= a.y0 && c.y1 > a.y0) a.y0 = c.y1;
    if (c.y1 >= a.y1 && c.y0 < a.y1) a.y1 = c.y0;
  }
  return a;
}

// From..to along one side of the screen, as texels of a raster `texels` long drawn
// from `at` over `drawn` pixels (mirrored or not), widened and cut to the raster.
void texelSpan(float from, float to, float at, float drawn, int texels, bool mirrored, int& start, int& end) {
  const float scale = float(texels) / drawn;
  float a = (from - at) * scale, b = (to - at) * scale;
  if (mirrored) {
    a = float(texels) - a;
    b = float(texels) - b;
    std::swap(a, b);
  }
  start = std::clamp(int(std::floor(a)) - kTexelMargin, 0, texels);
  end = std::clamp(int(std::ceil(b)) + kTexelMargin, 0, texels);
}

}  // namespace

std::vector<PixelRect> shownParts(const std::vector<ShownDraw>& draws, const std::vector<IVec2>& rasters, IVec2 screen) {
  std::vector<PixelRect> parts(rasters.size());
  std::vector<Area> covers;  // of the draws after the one looked at
  for (auto d = draws.rbegin(); d != draws.rend(); ++d) {
    const IVec2 size = rasters[d->raster];
    PixelRect& part = parts[d->raster];
    if (d->turned) {
      part = {0, 0, size.x, size.y};
      continue;
    }
    if (d->w <= 0 || d->h <= 0) continue;
    Area seen{std::max(d->x - kScreenMargin, 0.f), std::max(d->y - kScreenMargin, 0.f),
              std::min(d->x + d->w + kScreenMargin, float(screen.x)), std::min(d->y + d->h + kScreenMargin, float(screen.y))};
    for (const Area& c : covers) {
      if (seen.empty()) break;
      seen = uncovered(seen, c);
    }
    if (!seen.empty()) {
      PixelRect r;
      int x1 = 0, y1 = 0;
      texelSpan(seen.x0, seen.x1, d->x, d->w, size.x, d->flipX, r.x, x1);
      texelSpan(seen.y0, seen.y1, d->y, d->h, size.y, d->flipY, r.y, y1);
      r.w = x1 - r.x;
      r.h = y1 - r.y;
      part = part.joined(r);
    }
    if (d->covers) {
      // Sides at or past the screen's edge reach it whatever the rounding.
      constexpr float kFar = 1e9f;
      Area c{d->x <= 0 ? -kFar : std::ceil(d->x + 1.f), d->y <= 0 ? -kFar : std::ceil(d->y + 1.f),
             d->x + d->w >= float(screen.x) ? kFar : std::floor(d->x + d->w - 1.f),
             d->y + d->h >= float(screen.y) ? kFar : std::floor(d->y + d->h - 1.f)};
      if (!c.empty()) covers.push_back(c);
    }
  }
  return parts;
}

}  // namespace ct
