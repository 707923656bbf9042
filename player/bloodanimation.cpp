#include "player/bloodanimation.h"

#include "platform/object.h"

namespace ct {

void bloodanimation::bloodfalse() { object().setActive(false); }

}  // namespace ct
