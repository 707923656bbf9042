#include "scenes/screen_parts.h"

#include <string>

#include "scenes/build.h"
#include "scenes/ui_kit.h"

namespace ct::screens {

namespace {

using namespace build;

// The top bar is 210 reference pixels high on every screen; the panels hang below it.
constexpr float kTopBar = 210;
constexpr float kPanelHeight = 860;
constexpr float kPartWidth = Canvas::kReferenceWidth;
constexpr float kSlot = 300;
constexpr float kCardPitch = 420;
// Card centres lie this far above and below the strip's middle, so the two rows are 390 apart.
constexpr float kRowOffset = 195;
constexpr float kWalletRight = 40;
constexpr float kWalletWidth = 440;
constexpr float kNavPitch = 170;

const Color kVeil = Color::rgb(0x0b1020, 0.62f);
const Color kBar = Color::rgb(0x0c1226, 0.9f);
const Color kNote = Color::rgb(0xa9b8d9);
const Color kRefused = Color::rgb(0xff5a4d);

// The category tiles and the lists all hang in this same place, so two of them active at once
// would overlap.
Object& panelBelowTopBar(Scene& s, Object& canvas, const char* name) {
  return ui(s, name, &canvas, {0.5f, 1}, {0, -kTopBar}, {kPartWidth, kPanelHeight}, {0.5f, 1});
}

}  // namespace

Object& screenCanvas(Scene& s, const char* title) {
  // The city at dusk behind a dark veil, so the screens belong to the street.
  Object& canvas = uiFill(s, "Canvas", nullptr);
  image(uiFill(s, "backdrop", &canvas), "street/sky");
  // Five pieces of 1000 side by side reach from -2500 to 2500 about the middle, which leaves no
  // gap at the sides of a wide screen.
  for (int i = -2; i <= 2; ++i)
    image(ui(s, "skyline", &canvas, {0.5f, 0}, {1000.f * float(i), 0}, {1000, 200}, {0.5f, 0}), "street/skyline");
  image(uiFill(s, "veil", &canvas), "", kVeil);
  image(ui(s, "topbar", &canvas, {0.5f, 1}, {0, 0}, {4000, kTopBar}, {0.5f, 1}), "", kBar);
  kit::title(s, canvas, "title", title, {0, -50}, 72);
  return canvas;
}

// Wide enough for the most a wallet can hold (2147483647) at every screen shape.
Label& wallet(Scene& s, Object& canvas) {
  // Centred on the height of the top bar. The label that comes back holds the amount, and reads 0
  // until the screen writes the balance into it.
  Object& w = ui(s, "wallet", &canvas, {1, 1}, {-kWalletRight, -kTopBar / 2}, {kWalletWidth, 110}, {1, 0.5f});
  image(ui(s, "icon", &w, {0, 0.5f}, {45, 0}, {86, 86}), "ui/icon_coin");
  return kit::text(s, w, "coin", "0", {0, 0.5f}, {100, 0}, {kWalletWidth - 110, 100}, 44, Align::Left, kit::kGold);
}

// Places from the left (0, 1, ...) or, negative, from the wallet leftwards (-1, -2).
Object& navButton(Scene& s, Object& parent, const char* operation, const char* icon, const char* caption,
                  int place, std::function<void()> onClick) {
  const bool left = place >= 0;
  // Places 0, 1 and 2 are at 110, 280 and 450 from the left edge. Negative ones start beyond the
  // wallet: -1 is at -(40 + 440 + 95) = -575 from the right edge, -2 at -745. A wider wallet
  // therefore moves them along.
  const float x = left ? 110.f + kNavPitch * float(place) : -(kWalletRight + kWalletWidth + 95) - kNavPitch * float(-place - 1);
  return kit::iconButton(s, parent, operation, icon, caption, {left ? 0.f : 1.f, 1}, {x, -95}, std::move(onClick),
                         140);
}

// Takes place 2 from the left, so a screen that uses it should give that place to no other button.
Object& backButton(Scene& s, Object& canvas, std::function<void()> onBack) {
  Object& back = navButton(s, canvas, "gochoose", "ui/icon_back", "BACK", 2, std::move(onBack));
  back.setActive(false);
  return back;
}

// The text is fixed here, so the screen gets the object and only has to switch it on and off. It
// shares the wallet's right margin, just under the bar.
Object& refusal(Scene& s, Object& canvas, const char* text) {
  Label& l = kit::text(s, canvas, "refusal", text, {1, 1}, {-kWalletRight, -kTopBar - 28}, {640, 48}, 36,
                       Align::Right, kRefused);
  l.object().setActive(false);
  return l.object();
}

Object& pageHint(Scene& s, Object& strip, const char* text) {
  // Being a child of the strip near the end of its first part, the hint slides away with that
  // part. It stands 26 above the panel's bottom edge.
  Label& l = kit::text(s, strip, "pagehint", text, {0, 0.5f}, {kPartWidth - 60, -kPanelHeight / 2 + 26}, {720, 40},
                       30, Align::Right, kit::kGold);
  l.object().setActive(false);
  return l.object();
}

Object& emptyNote(Scene& s, Object& panel, const char* title, const char* line) {
  Object& note = ui(s, "empty", &panel, {0.5f, 0.5f}, {0, 20}, {1400, 240});
  kit::text(s, note, "title", title, {0.5f, 1}, {0, -50}, {1400, 90}, 72, Align::Center, kit::kGold);
  kit::text(s, note, "line", line, {0.5f, 0}, {0, 50}, {1400, 60}, 44, Align::Center, kNote);
  note.setActive(false);
  return note;
}

Object& categoryPanel(Scene& s, Object& canvas, std::function<void()> onGuns, std::function<void()> onAddons) {
  Object& choose = panelBelowTopBar(s, canvas, "choose");
  struct Tile {
    const char* operation;
    const char* caption;
    std::function<void()> onClick;
    float x;
  };
  // The tiles are 640 wide with centres 740 apart, which leaves 100 between them.
  const Tile tiles[2] = {{"choosegun", "GUNS", std::move(onGuns), -370},
                         {"chooseadd", "ADD-ONS", std::move(onAddons), 370}};
  for (const Tile& t : tiles) {
    Object& tile = ui(s, t.operation, &choose, {0.5f, 0.5f}, {t.x, 10}, {640, 620});
    image(tile, "ui/panel");
    button(tile, t.operation, t.onClick);
    label(ui(s, "caption", &tile, {0.5f, 0}, {0, 90}, {600, 110}), t.caption, 80, kit::kGold);
  }
  // The tiles are found again by the operation names the loop gave them as object names. The
  // result is used without a check, so a name has to change in both places.
  Object& gunsTile = *choose.child("choosegun");
  image(ui(s, "rifle", &gunsTile, {0.5f, 0.5f}, {0, 110}, {460, 144}), "guns/akmg");
  image(ui(s, "pistol", &gunsTile, {0.5f, 0.5f}, {-90, -40}, {206, 120}), "guns/p9g");
  image(ui(s, "smg", &gunsTile, {0.5f, 0.5f}, {120, -40}, {216, 120}), "guns/mg19");
  Object& addTile = *choose.child("chooseadd");
  image(ui(s, "helmet", &addTile, {0.5f, 0.5f}, {0, 100}, {260, 178}), "helmets/helmet4");
  image(ui(s, "kit", &addTile, {0.5f, 0.5f}, {-130, -50}, {150, 150}), "ui/heal_fakb");
  image(ui(s, "shot", &addTile, {0.5f, 0.5f}, {130, -50}, {150, 150}), "ui/heal_adr2");
  return choose;
}

ListPanel listPanel(Scene& s, Object& canvas, const char* name) {
  ListPanel lp;
  lp.panel = &panelBelowTopBar(s, canvas, name);
  // The panel shows one page of its strip, on the widest screens too.
  lp.panel->get<UiRect>()->clip = true;
  // The strip is two parts wide and starts at the panel's left edge: at x = 0 the first part
  // shows, at x = -kPartWidth the second.
  lp.strip = &ui(s, "strip", lp.panel, {0, 0.5f}, {0, 0}, {2 * kPartWidth, kPanelHeight}, {0, 0.5f});
  for (int i = 0; i < 2; ++i)
    image(ui(s, i == 0 ? "dot0" : "dot1", lp.panel, {0.5f, 0}, {i == 0 ? -24.f : 24.f, 22}, {20, 20}), "",
          Color{1, 1, 1, i == 0 ? 0.9f : 0.3f});

  // A swipe to the left shows the second part, a swipe to the right the first again.
  // A list shown again opens still at the part it was left on.
  const float shift = -kPartWidth;
  // The names tell the trigger, not the movement: "Rightgo" moves the strip left to the second
  // part. It covers 96% of the way in 0.25 s and the rest in 0.1 s, so it slows to a stop.
  auto second = ClipBuilder("Rightgo", 0.35f, false)
                    .key("strip", AnimProperty::PositionX, {{0, 0}, {0.25f, shift * 0.96f}, {0.35f, shift}})
                    .key("dot0", AnimProperty::Alpha, {{0, 0.9f}, {0.35f, 0.3f}})
                    .key("dot1", AnimProperty::Alpha, {{0, 0.3f}, {0.35f, 0.9f}})
                    .done();
  auto first = ClipBuilder("Leftgo", 0.35f, false)
                   .key("strip", AnimProperty::PositionX, {{0, shift}, {0.25f, shift * 0.04f}, {0.35f, 0}})
                   .key("dot0", AnimProperty::Alpha, {{0, 0.3f}, {0.35f, 0.9f}})
                   .key("dot1", AnimProperty::Alpha, {{0, 0.9f}, {0.35f, 0.3f}})
                   .done();
  // One key for each value holds the list at a part without sliding. The dots' alphas add up to
  // 1.2, so 0.9 on one leaves 0.3 on the other.
  auto still = [&](const char* clip, float x, float dot0) {
    return ClipBuilder(clip, 1, true)
        .key("strip", AnimProperty::PositionX, {{0, x}})
        .key("dot0", AnimProperty::Alpha, {{0, dot0}})
        .key("dot1", AnimProperty::Alpha, {{0, 1.2f - dot0}})
        .done();
  };
  ControllerBuilder c("list", {"Rightgo", "Leftgo"});
  int opened = c.state("open", still("open", 0, 0.9f));
  int atFirst = c.state("first", still("first", 0, 0.9f));
  int atSecond = c.state("second", still("second", shift, 0.3f));
  int toSecond = c.state("Rightgo", second);
  int toFirst = c.state("Leftgo", first);
  // Out of `open` either trigger goes straight to a still part, which is how a list comes back
  // where it was left. A swipe slides only after that, so a screen showing the list has to fire
  // one trigger first, "Leftgo" for the first part. The slides have no way on to the still states:
  // each stays on its last key until the opposite trigger, and a trigger for the part already
  // shown has no transition.
  c.when(opened, atSecond, {{"Rightgo", true}})
      .when(opened, atFirst, {{"Leftgo", true}})
      .when(atFirst, toSecond, {{"Rightgo", true}})
      .when(atSecond, toFirst, {{"Leftgo", true}})
      .when(toFirst, toSecond, {{"Rightgo", true}})
      .when(toSecond, toFirst, {{"Leftgo", true}});
  animator(*lp.panel, c.done());
  return lp;
}

void pageKeys(Scene& s, const ListPanel& list, const std::function<void(bool)>& turn) {
  kit::keyControl(s, *list.panel, "pageBack", [turn] { turn(false); });
  kit::keyControl(s, *list.panel, "pageOn", [turn] { turn(true); });
}

// Fills a part row by row, then goes on to the next. With 4 columns a part holds 8, so k = 9 is
// part 1, upper row, column 1: x = 1.5 * kPartWidth - 210, y = 195. `columns` must be above zero,
// and k below 4 * `columns` to stay on the two-part strip.
Vec2 place(int k, int columns) {
  const int perPart = 2 * columns;
  const int part = k / perPart, row = (k % perPart) / columns, column = k % columns;
  const float x = kPartWidth * (float(part) + 0.5f) + (float(column) - float(columns - 1) / 2) * kCardPitch;
  return {x, row == 0 ? kRowOffset : -kRowOffset};
}

Object& card(Scene& s, Object& strip, std::string name, Vec2 at, const ItemLook& look, const char* price) {
  Object& c = ui(s, std::move(name), &strip, {0, 0.5f}, at, kCardSize);
  Object& slot = ui(s, "slot", &c, {0.5f, 1}, {0, 0}, {kSlot, kSlot}, {0.5f, 1});
  image(slot, "ui/slot");
  image(ui(s, "picture", &slot, {0.5f, 1}, {0, -92}, look.pictureSize), look.picture);
  kit::text(s, slot, "name", look.title, {0.5f, 1}, {0, -180}, {290, 44}, 30);
  // The slot's dark label strip lies 228 to 276 px from its top.
  if (price) {
    kit::text(s, slot, "note", look.note, {0.5f, 1}, {0, -210}, {290, 30}, 21, Align::Center, kNote);
    Object& row = ui(s, "price", &slot, {0.5f, 1}, {0, -252}, {290, 48});
    image(ui(s, "icon", &row, {0.5f, 0.5f}, {-80, 0}, {38, 38}), "ui/icon_coin");
    kit::text(s, row, "amount", price, {0.5f, 0.5f}, {-54, 0}, {200, 44}, 34, Align::Left, kit::kGold);
  } else {
    kit::text(s, slot, "note", look.note, {0.5f, 1}, {0, -252}, {kSlot, 40}, 24, Align::Center, kNote);
  }
  return c;
}

// The focus shows on the whole card.
Object& cardButton(Scene& s, Object& card, const char* operation, const char* caption, std::function<void()> onClick) {
  Object& b = kit::wideButton(s, card, operation, caption, nullptr, {0.5f, 0}, {0, 35}, std::move(onClick), {260, 70});
  b.get<Button>()->focusArea = card;
  return b;
}

// Covers the slot's square at the top of the card. A tint or frame with zero alpha is not built at
// all, so a look can have either, both or neither.
Object& cardMarker(Scene& s, Object& card, std::string name, const MarkerLook& look) {
  Object& m = ui(s, std::move(name), &card, {0.5f, 1}, {0, 0}, {kSlot, kSlot}, {0.5f, 1});
  // The tint keeps inside the slot's rounded corners; the frame lies on its edge.
  if (look.tint.a > 0) image(ui(s, "tint", &m, {0.5f, 0.5f}, {0, 0}, {kSlot - 16, kSlot - 16}), "", look.tint);
  if (look.frame.a > 0) {
    // Each bar is anchored and pivoted on its own edge, so the frame grows inwards and stays
    // within the slot.
    constexpr float kEdge = 8;
    image(ui(s, "top", &m, {0.5f, 1}, {0, 0}, {kSlot, kEdge}, {0.5f, 1}), "", look.frame);
    image(ui(s, "bottom", &m, {0.5f, 0}, {0, 0}, {kSlot, kEdge}, {0.5f, 0}), "", look.frame);
    image(ui(s, "left", &m, {0, 0.5f}, {0, 0}, {kEdge, kSlot}, {0, 0.5f}), "", look.frame);
    image(ui(s, "right", &m, {1, 0.5f}, {0, 0}, {kEdge, kSlot}, {1, 0.5f}), "", look.frame);
  }
  image(ui(s, "badge", &m, {1, 1}, {-8, -8}, {64, 64}, {1, 1}), look.badge);
  // Over the card's button, which still takes the press: the word says what it is.
  Object& plate = ui(s, "plate", &m, {0.5f, 0}, {0, -(kCardSize.y - kSlot) + 35}, {260, 70});
  image(plate, "", look.plate);
  // The plate gives the word its contrast: no outline.
  kit::text(s, plate, "caption", look.caption, {0.5f, 0.5f}, {0, 0}, {240, 60}, 30, Align::Center, look.text).outline =
      false;
  m.setActive(false);
  return m;
}

}  // namespace ct::screens
