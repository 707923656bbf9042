#include "scenes/status_signs.h"

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "scenes/build.h"
#include "scenes/ui_kit.h"

namespace ct {

namespace {

using namespace build;

const Color kBanner{0.02f, 0.03f, 0.08f, 0.75f};
const Color kWarning = Color::rgb(0xff6b5a);

class StatusSigns : public Component {
 public:
  ObjectRef muted, notSaving;

  void show(Engine& e) {
    if (Object* o = muted.get()) o->setActive(e.audio().output().muted());
    if (Object* o = notSaving.get()) o->setActive(e.store().heldByAnotherCopy());
  }

 protected:
  void update() override { show(engine()); }
};

}  // namespace

void addStatusSigns(Scene& s) {
  Object* canvas = s.findAny("/Canvas");
  if (!canvas) return;
  Object& root = uiFill(s, "StatusSigns", canvas);
  auto& signs = root.add<StatusSigns>();
  // Under the pause button and its key, clear of the wallet, the screens' titles and the
  // panels' rows.
  Object& muted = ui(s, "Muted", &root, {1, 1}, {-90, -230}, {64, 64});
  image(muted, "ui/icon_muted");
  // Below the start menu's captions and the battle's controls.
  Object& banner = ui(s, "NotSaving", &root, {0.5f, 0}, {0, 22}, {1240, 44});
  image(banner, "", kBanner);
  kit::text(s, banner, "says", "THIS COPY DOES NOT SAVE: ANOTHER IS PLAYING", {0.5f, 0.5f}, {0, 0}, {1200, 44}, 28,
            Align::Center, kWarning);
  signs.muted = muted;
  signs.notSaving = banner;
  signs.show(s.engine());  // from the scene's first frame
}

}  // namespace ct
