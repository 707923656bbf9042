#pragma once
// On the picture of the start menu's character button: shows the character that the
// next battle will use, the man or the woman, as the `gender` key says.

#include <string>

#include "flow/saved_keys.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"

namespace ct {

class ChosenFighter : public Component {
 public:
  std::string man;
  std::string woman;

 protected:
  void start() override { picture_ = object().get<Image>(); }
  void update() override {
    const std::string& shown = engine().store().getInt(saved::gender) == 1 ? woman : man;
    if (picture_ && picture_->image != shown) picture_->image = shown;
  }

 private:
  Image* picture_ = nullptr;
};

// On the choice of fighters, the mark behind the one the next battle uses.
class ChosenMark : public Component {
 public:
  Object* man = nullptr;
  Object* woman = nullptr;

 protected:
  void update() override {
    const bool her = engine().store().getInt(saved::gender) == 1;
    if (man && man->activeSelf() == her) man->setActive(!her);
    if (woman && woman->activeSelf() != her) woman->setActive(her);
  }
};

}  // namespace ct
