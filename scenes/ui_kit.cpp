#include "scenes/ui_kit.h"

#include "flow/turn_screen.h"
#include "scenes/build.h"

namespace ct::kit {

using namespace build;

Object& dimmer(Scene& s, Object& parent, float alpha) {
  Object& o = uiFill(s, "dim", &parent);
  image(o, "", Color{0.02f, 0.03f, 0.08f, alpha}).blocksPointer = true;
  return o;
}

Object& panel(Scene& s, Object& parent, const char* name, Vec2 offset, Vec2 size) {
  Object& o = ui(s, name, &parent, {0.5f, 0.5f}, offset, size);
  image(o, "ui/panel");
  return o;
}

Object& title(Scene& s, Object& parent, const char* name, const char* text, Vec2 offset, float size) {
  Object& o = ui(s, name, &parent, {0.5f, 1.f}, offset, {900, size * 1.4f}, {0.5f, 1.f});
  label(o, text, size, kGold);
  return o;
}

Label& text(Scene& s, Object& parent, const char* name, const char* text, Vec2 anchor, Vec2 offset, Vec2 size,
            float fontSize, Align align, Color color) {
  // The pivot follows the alignment, so the offset marks the edge the text starts from:
  // left-aligned text keeps its left edge there whatever the box's width.
  Vec2 pivot{align == Align::Left ? 0.f : align == Align::Right ? 1.f : 0.5f, 0.5f};
  Object& o = ui(s, name, &parent, anchor, offset, size, pivot);
  return label(o, text, fontSize, color, align);
}

Object& iconButton(Scene& s, Object& parent, const char* operation, const char* icon, const char* caption,
                   Vec2 anchor, Vec2 offset, std::function<void()> onClick, float size) {
  Object& o = ui(s, operation, &parent, anchor, offset, {size, size});
  image(o, "ui/button_small");
  button(o, operation, std::move(onClick));
  Object& i = ui(s, "icon", &o, {0.5f, 0.5f}, {0, 0}, {size * 0.7f, size * 0.7f});
  image(i, icon);
  if (caption && *caption) {
    Object& c = ui(s, "caption", &o, {0.5f, 0.f}, {0, -34}, {size * 1.6f, 50});
    label(c, caption, 38);
  }
  return o;
}

Object& wideButton(Scene& s, Object& parent, const char* operation, const char* caption, const char* icon,
                   Vec2 anchor, Vec2 offset, std::function<void()> onClick, Vec2 size, const char* name) {
  Object& o = ui(s, name ? name : operation, &parent, anchor, offset, size);
  image(o, "ui/button");
  button(o, operation, std::move(onClick));
  float textOffset = 0;
  if (icon && *icon) {
    // Sizes follow the button's height: at the default 460 by 130 the icon is 97.5 wide, centred
    // 71.5 from the left edge, and the caption shifts right by 52 to make room.
    Object& i = ui(s, "icon", &o, {0.f, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.75f, size.y * 0.75f});
    image(i, icon);
    textOffset = size.y * 0.4f;
  }
  Object& c = ui(s, "caption", &o, {0.5f, 0.5f}, {textOffset, 0}, {size.x - size.y, size.y});
  label(c, caption, size.y * 0.42f);
  return o;
}

void keyControl(Scene& s, Object& parent, const char* operation, std::function<void()> onClick) {
  button(ui(s, operation, &parent, {0.5f, 0.5f}, {0, 0}, {0, 0}), operation, std::move(onClick));
}

Object& coverObject(Scene& s, Object& canvas) {
  Object& cover = uiFill(s, "scenechange", &canvas);
  image(cover, "ui/cover");
  return cover;
}

// In real time, as in the street; slides of 3400 reference pixels clear a 3:1 screen (a
// phone with its browser's bars showing), and the cover opened is not drawn at all, so
// that no wider screen sees it either.
void animateCover(Object& cover, std::function<void()> scenego) {
  constexpr float kSlide = 3400;
  auto opening = ClipBuilder("open", 0.4f, false)
                     .key("", AnimProperty::PositionX, {{0, 0}, {0.4f, kSlide}})
                     .key("", AnimProperty::Alpha, {{0, 1}, {0.39f, 1}, {0.4f, 0}})
                     .done();
  auto closing = ClipBuilder("close", 0.4f, false)
                     .key("", AnimProperty::PositionX, {{0, -kSlide}, {0.4f, 0}})
                     .key("", AnimProperty::Alpha, {{0, 1}})
                     .event(0.4f, "scenego")
                     .done();
  ControllerBuilder c("cover", {"scenein", "sceneout"});
  c.state("open", opening);
  int close = c.state("close", closing);
  c.when(-1, close, {{"sceneout", true}});
  animator(cover, c.done(), {{"scenego", std::move(scenego)}}).unscaledTime = true;
}

// Laid out for a screen taller than wide, whose width sets the canvas's scale: the phone
// and the line fill most of it. The phone turns to its side and rests there, in real
// time, as it goes on while a battle is paused.
Object& turnScreen(Scene& s, std::function<void()> whenUpright) {
  Object& root = uiFill(s, "TurnScreen", nullptr);
  Object& ask = uiFill(s, "ask", &root);
  image(ask, "", Color{0.04f, 0.05f, 0.11f, 1}).blocksPointer = true;
  Object& phone = ui(s, "phone", &ask, {0.5f, 0.5f}, {0, 300}, {900, 900});
  image(phone, "ui/turn_phone_0");
  image(ui(s, "arrow", &ask, {0.5f, 0.5f}, {60, 520}, {900, 900}), "ui/turn_arrow");
  text(s, ask, "line", "TURN YOUR PHONE", {0.5f, 0.5f}, {0, -300}, {1800, 200}, 150, Align::Center, kGold);
  text(s, ask, "window", "OR MAKE THE WINDOW WIDER", {0.5f, 0.5f}, {0, -500}, {1800, 110}, 80);
  auto turning = ClipBuilder("turning", 2.4f, true)
                     .sprites("", {"ui/turn_phone_0", "ui/turn_phone_45", "ui/turn_phone_90"},
                              {{0, 0}, {0.8f, 1}, {0.95f, 2}, {2.2f, 0}})
                     .done();
  ControllerBuilder c("turning", {});
  c.state("turning", turning);
  animator(phone, c.done()).unscaledTime = true;
  ask.setActive(false);
  auto& turn = root.add<TurnScreen>();
  turn.ask = ask;
  turn.whenUpright = std::move(whenUpright);
  return root;
}

}  // namespace ct::kit
