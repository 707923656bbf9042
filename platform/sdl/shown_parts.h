#pragma once
// What a first frame shows of each picture it draws: a layer mostly off the screen, or
// under an opaque picture drawn after it (the intro's cover), shows a strip of itself or
// nothing. A start reads or copies only those parts before its first frame and the rest
// right after it.

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/pixel_rect.h"

namespace ct {

// One picture drawn, in the order drawn: the rectangle it is drawn in on the screen
// (before turning), of which raster.
struct ShownDraw {
  float x, y, w, h;
  std::size_t raster;   // index into the rasters' sizes
  bool turned = false;  // turned: any part of the raster may show
  bool flipX = false, flipY = false;
  bool covers = false;  // an opaque raster drawn unturned at full alpha: hides what lies under it
};

// Per raster, the part of it (in its own pixels, `rasters[i]` wide and high) that the
// draws show on a screen of `screen`: empty when none shows, all of it when a turned
// draw shows any. Generous by a few pixels, for the rounding of placed and stretched draws.
std::vector<PixelRect> shownParts(const std::vector<ShownDraw>& draws, const std::vector<IVec2>& rasters, IVec2 screen);

}  // namespace ct
