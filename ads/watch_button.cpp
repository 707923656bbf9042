/*
 * Recolours a button's picture, icon and caption to follow whether the rewarded video is loaded.
 * start() keeps their original colours, and update() polls the video, calling show() when the
 * state flips.
 */
#include "ads/watch_button.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

Color greyed(Color c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * WatchButton::kGreyedAlpha}; }

}  // namespace

void WatchButton::start() {
  video_ = &engine().ads().rewardedVideo();
  Object& watch = *button;
  picture_ = watch.get<Image>();
  if (Object* icon = watch.child("icon")) icon_ = icon->get<Image>();
  if (Object* caption = watch.child("caption")) caption_ = caption->get<Label>();
  if (picture_) pictureColor_ = picture_->color;
  if (icon_) iconColor_ = icon_->color;
  if (caption_) captionColor_ = caption_->color;
  show(!video_->isLoaded());
}

void WatchButton::update() {
  const bool can = video_->isLoaded();
  // Up to date, greyed_ is the opposite of can, so equal values mean a change: loaded (true) while
  // greyed (true) calls show(false).
  if (can == greyed_) show(!can);
}

void WatchButton::show(bool greyed) {
  greyed_ = greyed;
  if (picture_) picture_->color = greyed ? ct::greyed(pictureColor_) : pictureColor_;
  if (icon_) icon_->color = greyed ? ct::greyed(iconColor_) : iconColor_;
  if (caption_) caption_->setColor(greyed ? ct::greyed(captionColor_) : captionColor_);
}

}  // namespace ct
