#pragma once
// The game's keys and gamepad inputs, bound to its on-screen controls by the operation
// names the controls record: walking, firing and reloading are held; Escape, Enter and a
// gamepad's Start click the first visible of a few buttons. Outside a battle, in the
// settings, the arrow keys and the d-pad step through the rows and the walk and fire
// inputs change and choose them. The space bar is not here: the character reads it
// itself.

#include "platform/ui/bindings.h"

namespace ct {

ActionTable keyBindings();

}  // namespace ct
