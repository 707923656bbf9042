#pragma once
// A held on-screen control is raised by 6 units on its press and lowered by 6 on its
// release: its new position is its old x and its old y moved by `dy`, with z set to 0.

#include "platform/core/object.h"

namespace ct {

inline void moveHeldButton(Object& button, float dy) {
  const Vec3 p = button.transform.position;
  button.transform.position = {p.x, p.y + dy, 0};
}

}  // namespace ct
