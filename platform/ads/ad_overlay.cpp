#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

Object& uiNode(Scene& s, const char* name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  Object& o = s.create(name, parent);
  o.transform.position = {offset.x, offset.y, 0};
  auto& r = o.add<UiRect>();
  r.anchor = anchor;
  r.pivot = pivot;
  r.size = size;
  return o;
}

Label& text(Object& o, std::string_view t, float size, Align align) {
  auto& l = o.add<Label>();
  l.fontSize = size;
  l.align = align;
  l.setText(t);
  return l;
}

// The playing picture drifts through the colours, so a screen shows that it plays.
Color pictureColor(double seconds) {
  const float t = float(seconds);
  return {0.35f + 0.25f * std::sin(t * 1.3f), 0.25f + 0.2f * std::sin(t * 0.9f + 2.f),
          0.45f + 0.25f * std::sin(t * 0.7f + 4.f), 1.f};
}

}  // namespace

void AdOverlay::open(Scene& scene, std::function<void()> onClose) {
  if (root_ && &root_->scene() == &scene) {
    root_->setActive(true);
  } else {
    build(scene, std::move(onClose));
  }
  open_ = true;
  shownSeconds_ = -1;
}

void AdOverlay::build(Scene& scene, std::function<void()> onClose) {
  // A root object made last is drawn last and is the topmost under a pointer.
  Object& root = scene.create("AdOverlay");
  root.setTag("ad");
  root.add<UiRect>().stretch = true;
  auto& shade = root.add<Image>();
  shade.color = {0.01f, 0.01f, 0.03f, 0.94f};
  shade.blocksPointer = true;

  Object& picture = uiNode(scene, "AdPicture", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1280, 720});
  picture_ = picture.add<Image>();
  picture_->color = pictureColor(0);
  text(uiNode(scene, "AdTitle", &picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 120}), "REWARDED VIDEO", 84,
       Align::Center);

  Object& bar = uiNode(scene, "AdProgress", &root, {0.5f, 0.5f}, {0, 0.5f}, {-640, -370}, {1280, 18});
  bar.add<Image>().color = Color::rgb(0xffd34d);
  bar.transform.scale = {0, 1, 1};
  progress_ = bar;

  countdown_ = text(uiNode(scene, "AdCountdown", &root, {0, 1}, {0, 1}, {60, -50}, {400, 100}), "AD", 64,
                    Align::Left);

  Object& close = uiNode(scene, "AdClose", &root, {1, 1}, {1, 1}, {-50, -50}, {130, 130});
  close.add<Image>().color = {0.2f, 0.2f, 0.24f, 0.95f};
  auto& button = close.add<Button>();
  button.operation = "CloseAd";
  button.onClick = std::move(onClose);
  text(uiNode(scene, "x", &close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130}), "X", 72, Align::Center);

  root_ = root;
}

bool AdOverlay::update(double secondsLeft, double length) {
  if (!root_) {
    open_ = false;
    return false;
  }
  const int seconds = int(std::ceil(std::max(secondsLeft, 0.0)));
  if (seconds != shownSeconds_) {
    char buf[16] = "AD ";
    char* end = std::to_chars(buf + 3, buf + sizeof buf, seconds).ptr;
    countdown_->setText(std::string_view(buf, std::size_t(end - buf)));
    shownSeconds_ = seconds;
  }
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
