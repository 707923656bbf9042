/*
 * Deactivates the splash object without destroying it, so showBlood() can reactivate it.
 */
#include "player/bloodanimation.h"

#include "platform/core/object.h"

namespace ct {

void bloodanimation::bloodfalse() { object().setActive(false); }

}  // namespace ct
