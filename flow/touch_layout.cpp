#include "flow/touch_layout.h"

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace ct {

void TouchLayout::refresh() {
  const Choice c = choice ? choice() : Choice{};
  for (const Spot& spot : spots) {
    Object* o = spot.control.get();
    if (!o) continue;
    UiRect& rect = *o->get<UiRect>();
    rect.anchor = c.leftHanded ? spot.leftAnchor : spot.anchor;
    // The offset from the corner grows with the control, so larger ones stay apart.
    const Vec2 offset = (c.leftHanded ? spot.leftOffset : spot.offset) * c.size;
    o->transform.position.x = offset.x;
    o->transform.position.y = offset.y;
    o->transform.scale = {c.size, c.size, 1};
    if (Image* picture = o->get<Image>()) picture->color.a = c.opacity;
  }
}

}  // namespace ct
