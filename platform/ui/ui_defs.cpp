/*
 * Builds UI objects and their parts from plain definition structs: createUiObject makes the object
 * with its UiRect, and the add functions each attach one component to it and return it for further
 * changes.
 */
#include "platform/ui/ui_defs.h"

#include <utility>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

Object& createUiObject(Scene& scene, UiObjectDef def) {
  Object& o = scene.create(std::move(def.name), def.parent);
  // The offset becomes the local position, which the layout multiplies by the parent's scale.
  o.transform.position = {def.offset.x, def.offset.y, 0};
  auto& r = o.add<UiRect>();
  r.anchor = def.anchor;
  r.pivot = def.pivot;
  r.size = def.size;
  // The definition has no clip field, so the rectangle keeps UiRect's default of not clipping.
  r.stretch = def.stretch;
  return o;
}

Image& addImage(Object& object, ImageDef def) {
  auto& i = object.add<Image>();
  i.image = std::move(def.image);
  i.color = def.color;
  i.blocksPointer = def.blocksPointer;
  return i;
}

Label& addLabel(Object& object, const LabelDef& def) {
  auto& l = object.add<Label>();
  // The label copies the characters, so the definition's view need only last for this call.
  l.setText(def.text);
  l.fontSize = def.fontSize;
  l.setColor(def.color);
  l.align = def.align;
  return l;
}

Button& addButton(Object& object, ButtonDef def) {
  auto& b = object.add<Button>();
  b.operation = std::move(def.operation);
  b.onClick = std::move(def.onClick);
  return b;
}

HoldControl& addHoldControl(Object& object, HoldControlDef def) {
  auto& h = object.add<HoldControl>();
  h.pressOperation = std::move(def.pressOperation);
  h.onPress = std::move(def.onPress);
  h.releaseOperation = std::move(def.releaseOperation);
  h.onRelease = std::move(def.onRelease);
  return h;
}

}  // namespace ct
