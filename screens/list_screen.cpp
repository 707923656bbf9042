/*
 * Shows one panel at a time, the category panel or one of the two lists, and sends the player out
 * by storing a scene number that the cover's end event reads later.
 */
#include "screens/list_screen.h"

#include "platform/engine.h"
#include "platform/core/object.h"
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

void ListScreen::followSwipe() { lists_.follow(engine().input(), firstpos, secondpos, Swipe); }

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
