#pragma once
// A rectangle of whole pixels: a part of a raster or of a page.

#include <algorithm>

namespace ct {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  bool covers(int width, int height) const { return x <= 0 && y <= 0 && x + w >= width && y + h >= height; }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect joined(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
  }
  PixelRect clipped(int width, int height) const {
    const int left = std::max(x, 0), top = std::max(y, 0);
    return {left, top, std::min(x + w, width) - left, std::min(y + h, height) - top};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace ct
