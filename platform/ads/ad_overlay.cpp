/*
 * Builds the video's objects once for a scene and afterwards only switches their root on and off.
 * open() comes first, then update() moves the countdown, the bar and the colours until close()
 * hides the root. The root's handle tells whether the objects still exist, so update() checks it
 * before touching the others.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_defs.h"

namespace ct {

namespace {

// The playing picture drifts through the colours, so a screen shows that it plays.
Color pictureColor(double seconds) {
  const float t = float(seconds);
  return {0.35f + 0.25f * std::sin(t * 1.3f), 0.25f + 0.2f * std::sin(t * 0.9f + 2.f),
          0.45f + 0.25f * std::sin(t * 0.7f + 4.f), 1.f};
}

}  // namespace

void AdOverlay::open(Scene& scene, std::function<void()> onClose) {
  // On reuse the new onClose is dropped: the button keeps the one it was built with, which must
  // stay valid for later videos in this scene.
  if (root_ && &root_->scene() == &scene) {
    root_->setActive(true);
  } else {
    build(scene, std::move(onClose));
  }
  open_ = true;
  // No countdown equals -1, so the first update() always writes the label.
  shownSeconds_ = -1;
}

void AdOverlay::build(Scene& scene, std::function<void()> onClose) {
  // A root object made last is drawn last and is the topmost under a pointer.
  Object& root = scene.create("AdOverlay");
  root.setTag("ad");
  root.add<UiRect>().stretch = true;
  addImage(root, {.color = {0.01f, 0.01f, 0.03f, 0.94f}, .blocksPointer = true});

  Object& picture =
      createUiObject(scene, {.name = "AdPicture", .parent = &root, .offset = {0, 20}, .size = {1280, 720}});
  picture_ = addImage(picture, {.color = pictureColor(0)});
  addLabel(createUiObject(scene, {.name = "AdTitle", .parent = &picture, .size = {1200, 120}}),
           {.text = "REWARDED VIDEO", .fontSize = 84});

  // The pivot on the left edge makes the bar grow to the right as update() scales x from 0 to 1.
  Object& bar = createUiObject(
      scene, {.name = "AdProgress", .parent = &root, .pivot = {0, 0.5f}, .offset = {-640, -370}, .size = {1280, 18}});
  addImage(bar, {.color = Color::rgb(0xffd34d)});
  bar.transform.scale = {0, 1, 1};
  progress_ = bar;

  countdown_ = addLabel(createUiObject(scene, {.name = "AdCountdown", .parent = &root, .anchor = {0, 1}, .pivot = {0, 1},
                                               .offset = {60, -50}, .size = {400, 100}}),
                        {.text = "AD", .fontSize = 64, .align = Align::Left});

  Object& close = createUiObject(
      scene, {.name = "AdClose", .parent = &root, .anchor = {1, 1}, .pivot = {1, 1}, .offset = {-50, -50}, .size = {130, 130}});
  addImage(close, {.color = {0.2f, 0.2f, 0.24f, 0.95f}});
  addButton(close, {.operation = "CloseAd", .onClick = std::move(onClose)});
  addLabel(createUiObject(scene, {.name = "x", .parent = &close, .size = {130, 130}}), {.text = "X", .fontSize = 72});

  root_ = root;
}

bool AdOverlay::update(double secondsLeft, double length) {
  if (!root_) {
    open_ = false;
    return false;
  }
  // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when the time is over.
  const int seconds = int(std::ceil(std::max(secondsLeft, 0.0)));
  if (seconds != shownSeconds_) {
    char buf[16] = "AD ";
    // to_chars writes no closing zero, so the text's length comes from the end pointer.
    char* end = std::to_chars(buf + 3, buf + sizeof buf, seconds).ptr;
    countdown_->setText(std::string_view(buf, std::size_t(end - buf)));
    shownSeconds_ = seconds;
  }
  // With 7.5 of 30 seconds left this is 0.75; a video without length counts as watched, which
  // avoids dividing by zero.
  const double watched = length > 0 ? 1 - secondsLeft / length : 1;
  progress_->transform.scale.x = float(std::clamp(watched, 0.0, 1.0));
  picture_->color = pictureColor(length - secondsLeft);
  return true;
}

void AdOverlay::close() {
  if (root_) root_->setActive(false);
  open_ = false;
}

}  // namespace ct
