#pragma once
// What a player sees of the game: which panels and controls are on the screen, what
// the labels read, where the people in the street stand. The bot decides from this
// alone and acts only through Fingers.

#include <string_view>

#include "platform/harness/fingers.h"
#include "platform/core/math.h"

namespace ct {

class Engine;
class Object;

namespace eyes {

// The pictures under the object reach into the camera's view.
bool inView(Engine& engine, const Object& o);
// The object (by name or path) is shown: active with all its parents.
bool shown(Engine& engine, std::string_view name);
// A visible control bound to `operation` that a finger can reach on the screen.
bool reachable(const Fingers& fingers, std::string_view operation);
// Where that control's free point lies (it may lie off the screen); false if nowhere.
bool whereIs(const Fingers& fingers, std::string_view operation, Vec2& at);
// Where a shown control bound to `operation` lies, whether or not it can be touched
// (a card on a list's other page): the centre of its rectangle; false if none is shown.
bool whereLies(Engine& engine, std::string_view operation, Vec2& at);
// The number a label reads, or its first number ("12/60" reads 12); `fallback` when
// there is no such label or it holds no number.
long long number(Engine& engine, std::string_view name, long long fallback = 0);
// The number after the slash of "12/60".
long long secondNumber(Engine& engine, std::string_view name, long long fallback = 0);

}  // namespace eyes
}  // namespace ct
