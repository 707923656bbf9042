#include "screens/list_screen.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "screens/screen_flow.h"

namespace ct {

void ListScreen::showCategories() {
  choose->setActive(true);
  add->setActive(false);
  guns->setActive(false);
  if (back) back->setActive(false);
}

// Must run before followSwipe and leaveFor, which use the lists and the cover fetched here.
void ListScreen::takeParts() {
  lists_.take(guns, add);
  cover_ = scenechange->get<Animator>();
}

void ListScreen::followSwipe() {
  bool right = false;
  if (lists_.follow(engine().input(), scene().canvas(), firstpos, secondpos, Swipe, right)) focusOnPart(right);
  followFocus();
}

void ListScreen::turnPage(bool right) {
  lists_.showPart(right);
  focusOnPart(right);
}

Object* ListScreen::shownStrip() const {
  for (const ObjectRef& list : {guns, add})
    if (list && list->activeInHierarchy()) return list->child("strip");
  return nullptr;
}

// The focus moved onto a card of the part not shown: the list turns to it.
void ListScreen::followFocus() {
  Focus& focus = engine().focus();
  const Button* now = focus.visible() ? focus.focused() : nullptr;
  if (now == followed_) return;
  followed_ = now;
  Object* strip = shownStrip();
  if (!now || !strip) return;
  const Object* area = now->focusArea ? now->focusArea.get() : &now->object();
  bool inStrip = false;
  for (const Object* o = area; o && !inStrip; o = o->parent()) inStrip = o == strip;
  if (!inStrip) return;
  const Canvas& canvas = scene().canvas();
  const ScreenRect card = canvas.rectOf(*area), whole = canvas.rectOf(*strip);
  const bool second = card.x + card.w / 2 >= whole.x + whole.w / 2;
  if (second != lists_.atSecond()) lists_.showPart(second);
}

// The first card of the part now shown takes the focus, wherever the strip is on its way.
void ListScreen::focusOnPart(bool right) {
  Object* strip = shownStrip();
  if (!strip) return;
  ScreenRect part = scene().canvas().rectOf(*strip);
  part.w /= 2;
  if (right) part.x += part.w;
  Focus& focus = engine().focus();
  if (Button* first = focus.firstWithin(scene(), part)) focus.moveTo(*first);
  followed_ = focus.visible() ? focus.focused() : nullptr;
}

void ListScreen::click() { buttonsource->playOneShot(buttonsound); }

void ListScreen::choosegun() {
  click();
  choose->setActive(false);
  guns->setActive(true);
  if (back) back->setActive(true);
}

void ListScreen::chooseadd() {
  click();
  choose->setActive(false);
  add->setActive(true);
  if (back) back->setActive(true);
}

void ListScreen::gochoose() {
  click();
  guns->setActive(false);
  add->setActive(false);
  choose->setActive(true);
  if (back) back->setActive(false);
}

void ListScreen::leaveFor(int scene) {
  closeCover(*cover_);
  // Read only at the cover's end, so a second call before then replaces the destination.
  goscene = scene;
}

}  // namespace ct
