#pragma once
// On "/GameManager", after Guns: what the weapons' buttons say without words. While a
// reload runs, the fire button's place shows how far it has come; while the magazine is
// empty, the counter turns red and the reload button glows, and while fire is held on
// it (and a moment after a press) RELOAD shows over the fire button. Shown only: the counter's text stays the
// weapons' own.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace ct {

class Guns;

class ReloadGauge : public Component {
 public:
  static constexpr Color kEmpty = {1, 0.3f, 0.25f, 1};
  static constexpr float kAskSeconds = 0.8f;  // RELOAD shows this long after a press of fire
  static constexpr float kGlowSeconds = 0.6f;  // one beat of the reload button's glow

  Guns* guns = nullptr;
  ObjectRef gauge;   // where the fire button is; shown while reloading
  ObjectRef fill;    // its bar, scaled along x from 0 to 1
  ObjectRef glow;    // behind the reload button
  ObjectRef ask;     // the RELOAD word
  Ref<Label> counter;

  // The fire button went down, and up.
  void firePressed();
  void fireReleased() { held_ = false; }

 protected:
  void update() override;

 private:
  float reloading_ = 0, asking_ = 0, beat_ = 0;
  bool held_ = false, wasEmpty_ = false;
  Color counterColor_;
  bool colorKept_ = false;
};

}  // namespace ct
