#pragma once
// On the game-over menu: greys its watch-video button out while no video is loaded
// (none came, or the one video of this street has been watched), so a player sees that
// a press would do nothing. It sits on the menu rather than on the button, so the
// button is greyed already in the frame it comes up. The press stays with AdManager.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class Image;
class Label;
class RewardedVideo;

class WatchButton : public Component {
 public:
  // How much of its colour the button keeps while it can do nothing.
  static constexpr float kGreyedAlpha = 0.35f;

  ObjectRef button;

  bool greyedOut() const { return greyed_; }

 protected:
  void start() override;
  void update() override;

 private:
  void show(bool greyed);

  const RewardedVideo* video_ = nullptr;
  Image* picture_ = nullptr;
  Image* icon_ = nullptr;
  Label* caption_ = nullptr;
  Color pictureColor_, iconColor_, captionColor_;
  bool greyed_ = false;
};

}  // namespace ct
