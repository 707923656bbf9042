#include "screens/list_swipe.h"

#include <cassert>

#include "platform/core/object.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace ct {

void ListSwipe::take(const ObjectRef& guns, const ObjectRef& add) {
  const ObjectRef panels[2] = {guns, add};
  for (std::size_t i = 0; i < 2; ++i) {
    Animator* a = panels[i]->get<Animator>();
    assert(a && "a list panel slides by its animator");
    lists_[i] = a;
    rightgo_[i] = a ? a->parameterIndex("Rightgo") : -1;
    leftgo_[i] = a ? a->parameterIndex("Leftgo") : -1;
    // On its first part unless already sent to the second: a list shown again then
    // opens at the part it was left on, still.
    if (a && !a->getBool(rightgo_[i])) a->setBool(leftgo_[i], true);
  }
}

// Screen pixels grow downward, which changes nothing here: the test of the vertical
// part is the same on both sides.
bool ListSwipe::follow(const Input& input, const Canvas& canvas, Vec2& firstpos, Vec2& secondpos, Vec2& swipe,
                       bool& right) {
  if (input.pointerWentDown()) {
    firstpos = input.pointerPosition();
    covered_ = dynamic_cast<const Image*>(canvas.controlAt(firstpos)) != nullptr;
  }
  if (!input.pointerWentUp() || covered_) return false;
  secondpos = input.pointerPosition();
  const Vec2 move = secondpos - firstpos;
  swipe = move.length() < Canvas::tapSlop(input.screenSize()) ? Vec2{} : move.normalized();
  if (swipe.x == 0 || swipe.y <= -0.5f || swipe.y >= 0.5f) return false;
  right = swipe.x < 0;
  showPart(right);
  return true;
}

bool ListSwipe::atSecond() const {
  for (std::size_t i = 0; i < 2; ++i)
    if (const Animator* list = lists_[i].get(); list && list->object().activeInHierarchy())
      return list->getBool(rightgo_[i]);
  return false;
}

void ListSwipe::showPart(bool right) {
  for (std::size_t i = 0; i < 2; ++i) {
    Animator* list = lists_[i].get();
    if (!list || !list->object().activeInHierarchy()) continue;
    list->setBool(rightgo_[i], right);
    list->setBool(leftgo_[i], !right);
  }
}

}  // namespace ct
