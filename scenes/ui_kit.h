#pragma once
// The look of the game's interface, shared by all four scenes: panels over a dimmed
// screen, round icon buttons with a caption, titles and counters in bold outlined text.

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct::kit {

inline const Color kText{1, 1, 1, 1};
inline const Color kGold = Color::rgb(0xffd34d);
inline const Color kAccent = Color::rgb(0xff7a3d);

// A full-screen dark layer that keeps pointers from the controls beneath it.
Object& dimmer(Scene& s, Object& parent, float alpha = 0.6f);
// A panel of the given size centred at `offset`.
Object& panel(Scene& s, Object& parent, const char* name, Vec2 offset, Vec2 size);
Object& title(Scene& s, Object& parent, const char* name, const char* text, Vec2 offset, float size = 84);
Label& text(Scene& s, Object& parent, const char* name, const char* text, Vec2 anchor, Vec2 offset, Vec2 size,
            float fontSize, Align align = Align::Center, Color color = kText);
// A square icon button (180 px) with a caption under it; the object carries the name
// of the operation it calls.
Object& iconButton(Scene& s, Object& parent, const char* operation, const char* icon, const char* caption,
                   Vec2 anchor, Vec2 offset, std::function<void()> onClick, float size = 180);
// A wide button with a caption (and an icon on its left, if given). The object carries
// the operation's name, or `name` when a field holds it under a name of its own.
Object& wideButton(Scene& s, Object& parent, const char* operation, const char* caption, const char* icon,
                   Vec2 anchor, Vec2 offset, std::function<void()> onClick, Vec2 size = {460, 130},
                   const char* name = nullptr);

// A control that keys and gamepads reach through the bindings: no area of its own, so
// no finger touches it and the focus passes it by.
void keyControl(Scene& s, Object& parent, const char* operation, std::function<void()> onClick);

// The cover: it slides away when the scene opens and back over it on "sceneout"; the
// end of its closing calls `scenego` (the handler's, added by the caller first).
Object& coverObject(Scene& s, Object& canvas);
void animateCover(Object& cover, std::function<void()> scenego);
// The cover with its scene's handler on it, the handler's `managerField` set to the
// object carrying the screen manager; the end of the closing calls the handler's scenego.
template <class Handler>
Object& coverWith(Scene& s, Object& canvas, ObjectRef Handler::*managerField, Object& manager) {
  Object& cover = coverObject(s, canvas);
  auto& handler = cover.add<Handler>();
  handler.*managerField = manager;
  animateCover(cover, [&handler] { handler.scenego(); });
  return cover;
}

// The screen that asks the player to turn a screen held upright, the last root of every
// scene (TurnScreen); `whenUpright` is called the frame the screen turns upright.
Object& turnScreen(Scene& s, std::function<void()> whenUpright = {});

}  // namespace ct::kit
