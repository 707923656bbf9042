#pragma once
// A component that the street scene carries and that does nothing; it has no fields.

#include "platform/core/component.h"

namespace ct {

class ScaleChangeer : public Component {};

}  // namespace ct
