#pragma once
// What the shop and the inventory screens have in common: the wallet label, the
// category panel that opens the guns list or the add-ons list, the swipe between the
// parts of the list shown, and the ways out through the cover. Each screen's own manager adds
// its items and its operations.

#include <memory>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"
#include "screens/list_swipe.h"

namespace ct {

class SceneLoad;

class ListScreen : public Component {
 public:
  ClipRef buttonsound;
  Ref<AudioSource> buttonsource;
  Ref<Label> coin;
  int coinvalue = 0;
  Vec2 firstpos;
  Vec2 secondpos;
  Vec2 Swipe;
  ObjectRef choose;
  ObjectRef guns;
  ObjectRef add;
  ObjectRef back;  // the way back to the category panel, shown with a list
  int goscene = 0;
  ObjectRef scenechange;
  std::shared_ptr<SceneLoad> homescene;

  // The category panel: open one list, or go back from it.
  void choosegun();
  void chooseadd();
  void gochoose();
  // A page turned by a gamepad's shoulder: the list shown to its second part (right) or
  // its first, with the focus on the first card there.
  void turnPage(bool right);

 protected:
  // At start: the category panel shown, both lists hidden.
  void showCategories();
  // At start, once the panels are in place: the lists' animators and the cover's.
  void takeParts();
  // Every frame: a swipe moves the list shown, and so does the focus going onto a card
  // of the part not shown.
  void followSwipe();
  void click();
  // Closes the cover; its end loads `scene`.
  void leaveFor(int scene);

 private:
  Object* shownStrip() const;
  void followFocus();
  void focusOnPart(bool right);

  ListSwipe lists_;
  Ref<Animator> cover_;
  const Button* followed_ = nullptr;  // the button in focus when last looked
};

}  // namespace ct
