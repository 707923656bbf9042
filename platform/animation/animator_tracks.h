#pragma once
// The animator's private half: what the tracks of a clip reach, and keys applied there.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/handle.h"

namespace ct {

class Image;
class Label;
class Log;
class SpriteRenderer;

// The object a track animates and the component that shows its colour or sprite.
// An empty object handle skips the track (its path found nothing, or it is gone).
struct TrackTarget {
  ObjectRef object;
  Ref<SpriteRenderer> sprite;
  Ref<Image> image;
  Ref<Label> label;
};

// Finds what `track` of `clip` animates from `root`; a track that cannot play is
// reported to `log` and left empty.
TrackTarget bindTrack(Object& root, const AnimTrack& track, std::string_view clip, Log& log);

// Sets the track's property to its value at time `t` of the clip.
void applyTrack(const AnimTrack& track, const TrackTarget& target, float t);

}  // namespace ct
