#pragma once
// Definitions of UI objects and their parts and controls: fill a plain struct (every field has a
// default), then create from it, so content reads as data. The game's scenes and the
// ad overlay build their screens with these.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace ct {

class Object;
class Scene;

// An object with a UiRect (see UiRect and the layout rules in ui.h).
struct UiObjectDef {
  std::string name{};
  Object* parent = nullptr;  // a root when null
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{};             // reference pixels from the anchor point, y up
  Vec2 size{100, 100};
  bool stretch = false;      // fills the parent's rectangle; anchor, pivot and size unused
};
Object& createUiObject(Scene& scene, UiObjectDef def);

struct ImageDef {
  std::string image{};  // an SVG asset; none draws a rectangle of `color`
  Color color{};
  bool blocksPointer = false;
};
Image& addImage(Object& object, ImageDef def);

struct LabelDef {
  std::string_view text{};
  float fontSize = 48;
  Color color{};
  Align align = Align::Center;
};
Label& addLabel(Object& object, const LabelDef& def);

struct ButtonDef {
  std::string operation{};  // the name a script or a key presses it by
  std::function<void()> onClick{};
};
Button& addButton(Object& object, ButtonDef def);

struct HoldControlDef {
  std::string pressOperation{};
  std::function<void()> onPress{};
  std::string releaseOperation{};
  std::function<void()> onRelease{};
};
HoldControl& addHoldControl(Object& object, HoldControlDef def);

}  // namespace ct
