#pragma once
// What the shop, inventory and coin scenes are built from: the backdrop with its top
// bar, the wallet, the category panel, the list panels that slide to their other part,
// the item cards.

#include <array>
#include <functional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/sounds.h"
#include "screens/catalogue.h"

namespace ct::screens {

// The object "name" with the screen's manager and the source that plays its click.
template <class Manager>
Manager& screenManager(Scene& s, const char* name) {
  Object& object = s.create(name);
  auto& source = object.add<AudioSource>();
  auto& manager = object.add<Manager>();
  manager.buttonsound = sounds::get("buttonsound");
  manager.buttonsource = source;
  return manager;
}

// The canvas of a screen over its backdrop, with the title in the top bar.
Object& screenCanvas(Scene& s, const char* title);
// The coin counter at the top right; its label is the object "coin".
Label& wallet(Scene& s, Object& canvas);
// A navigation button in the top bar's row, place 0 at the far left.
Object& navButton(Scene& s, Object& parent, const char* operation, const char* icon, const char* caption,
                  int place, std::function<void()> onClick);

// The back button to the category panel, in the top bar's row; hidden until a list is shown.
Object& backButton(Scene& s, Object& canvas, std::function<void()> onBack);

// A line at the bottom right of a strip's first page that points to the second; hidden.
Object& pageHint(Scene& s, Object& strip, const char* text);
// What an empty list says, in the middle of its panel; hidden.
Object& emptyNote(Scene& s, Object& panel, const char* title, const char* line);

// The category panel "choose": the guns tile and the add-ons tile.
Object& categoryPanel(Scene& s, Object& canvas, std::function<void()> onGuns, std::function<void()> onAddons);

// A list panel: the part of the screen under the top bar, showing one page of its
// "strip" of cards two pages wide, and the page dots. Its animator slides the strip to
// the second part on "Rightgo" and back on "Leftgo"; shown again, it opens still at the
// part it was left on.
struct ListPanel {
  Object* panel = nullptr;
  Object* strip = nullptr;
};
ListPanel listPanel(Scene& s, Object& canvas, const char* name);
// The page turns a gamepad's shoulders click on a list panel (`turn(true)`: to its second part).
void pageKeys(Scene& s, const ListPanel& list, const std::function<void(bool)>& turn);

// A card's rectangle: its 300 x 300 slot and the button under it.
inline constexpr Vec2 kCardSize{300, 376};

// The k-th place of a strip laid out `columns` to a part, two rows high.
Vec2 place(int k, int columns);
inline constexpr int kGunColumns = int(catalogue::kGunsPerPage / 2);
inline constexpr int kAddonColumns = int(catalogue::kAddonsPerPage / 2);

// A card at a place of a strip: the item's slot with its picture and name, and under
// the slot the caller's button. `price` goes into the slot's label strip with a coin
// (the note then stands over it); with no price the note takes the strip.
struct ItemLook {
  const char* picture;
  Vec2 pictureSize;
  const char* title;
  const char* note;
};
Object& card(Scene& s, Object& strip, std::string name, Vec2 at, const ItemLook& look, const char* price);
// The card's button under its slot, bound to `operation`.
Object& cardButton(Scene& s, Object& card, const char* operation, const char* caption, std::function<void()> onClick);
// A marker over the card: over its slot a tint or a frame (either may be clear) and a
// badge, and over its button a plate with a word; hidden until the screen shows it.
struct MarkerLook {
  Color tint;
  Color frame;
  const char* badge;
  Color plate;
  const char* caption;
  Color text;
};
Object& cardMarker(Scene& s, Object& card, std::string name, const MarkerLook& look);


}  // namespace ct::screens
