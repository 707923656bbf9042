#pragma once
// The picture of a rewarded video in play: objects put over everything in a scene's
// canvas, hidden when the video ends or is closed and shown again for the next video
// in the same scene. The root object "AdOverlay" carries the tag "ad".

#include <functional>

#include "platform/core/handle.h"

namespace ct {

class Image;
class Label;
class Scene;

class AdOverlay {
 public:
  // Covers the scene: a dark layer that keeps pointers off the game, the playing
  // picture, the countdown label "AdCountdown" and the close button "CloseAd".
  void open(Scene& scene, std::function<void()> onClose);
  // Shows the seconds left of `length`; false when the overlay has gone with its scene.
  bool update(double secondsLeft, double length);
  void close();
  bool isOpen() const { return open_; }

 private:
  void build(Scene& scene, std::function<void()> onClose);
  // The handles read as empty once the overlay's scene has gone; all of them go with
  // the root.
  ObjectRef root_;
  bool open_ = false;
  Ref<Label> countdown_;
  Ref<Image> picture_;
  ObjectRef progress_;
  int shownSeconds_ = -1;
};

}  // namespace ct
