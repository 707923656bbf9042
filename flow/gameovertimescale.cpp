/*
 * Freezes game time with a scale of 0 and leaves restoring it to others.
 */
#include "flow/gameovertimescale.h"

#include "platform/engine.h"

namespace ct {

void Gameovertimescale::GameOversclae() { engine().time().setTimeScale(0); }

}  // namespace ct
