// The street's interface: the battle controls, the start menu, the character choice,
// the pause panel, the game-over menu and the cover of a scene change, with every
// button bound to the driver's operations.

#include <string>

#include "ads/ad_manager.h"
#include "ads/watch_button.h"
#include "flow/chosen_fighter.h"
#include "flow/device_watch.h"
#include "flow/saved_keys.h"
#include "flow/gameovertimescale.h"
#include "flow/menu_manager.h"
#include "flow/score_manager.h"
#include "flow/scenechangeeffect.h"
#include "flow/settings_panel.h"
#include "flow/touch_layout.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "player/camera_follow.h"
#include "player/guns.h"
#include "player/mendamage.h"
#include "player/person.h"
#include "scenes/build.h"
#include "scenes/control_hints.h"
#include "scenes/key_bindings.h"
#include "scenes/settings.h"
#include "scenes/keys_panel.h"
#include "scenes/settings_panel.h"
#include "scenes/street_parts.h"
#include "scenes/ui_kit.h"

namespace ct::street {

namespace {

using namespace build;

// How far above its resting place the game-over panel starts its drop, in reference
// pixels: clear of the top of every screen.
constexpr float kGameOverPanelAbove = 1100;

// Walk, fire and reload, where a right hand has them (walking bottom left, firing
// bottom right) and where a left hand has them: held controls, semi-transparent so the
// street shows through; the player's settings place and size them (TouchLayout).
struct ControlSpot {
  const char* name;
  const char* picture;
  Vec2 size;
  Vec2 anchor, offset;
  Vec2 leftAnchor, leftOffset;
};
constexpr ControlSpot kWalkLeft{"LeftButton", "ui/btn_left", {180, 180}, {0, 0}, {170, 170}, {1, 0}, {-390, 170}};
constexpr ControlSpot kWalkRight{"RightButton", "ui/btn_right", {180, 180}, {0, 0}, {390, 170}, {1, 0}, {-170, 170}};
constexpr ControlSpot kFire{"ShotButton", "ui/btn_fire", {200, 200}, {1, 0}, {-190, 190}, {0, 0}, {190, 190}};
constexpr ControlSpot kReload{"ReloadButton", "ui/btn_reload", {160, 160}, {1, 0}, {-430, 140}, {0, 0}, {430, 140}};

Object& touchControl(Scene& s, Object& controls, TouchLayout& layout, const ControlSpot& spot) {
  Object& o = ui(s, spot.name, &controls, spot.anchor, spot.offset, spot.size);
  image(o, spot.picture, Color{1, 1, 1, 0.8f});
  layout.spots.push_back({o, spot.anchor, spot.offset, spot.leftAnchor, spot.leftOffset});
  return o;
}

void buildControls(Scene& s, Object& controls, MenuManager& mm, Person& person, Guns& guns,
                   CameraFollow& camera) {
  auto& layout = controls.add<TouchLayout>();
  layout.choice = [&engine = s.engine()] {
    const SaveStore& store = engine.store();
    return TouchLayout::Choice{settings::leftHanded.read(store) == 1, float(settings::buttonSize.read(store)) / 100.f,
                               float(settings::buttonOpacity.read(store)) / 100.f};
  };
  Object& left = touchControl(s, controls, layout, kWalkLeft);
  // The camera looks the way the character turned: a press refused while the other
  // walk button is held turns neither.
  // A thumb slides from one walk arrow onto the other to turn, and off both to stop.
  hold(left, "OnPointerDownLeft",
       [&person, &camera] {
         person.OnPointerDownLeft();
         if (person.left) camera.left();
       },
       "OnPointerUpLeft", [&person] { person.OnPointerUpLeft(); })
      .slides = true;
  Object& right = touchControl(s, controls, layout, kWalkRight);
  hold(right, "OnPointerDownRight",
       [&person, &camera] {
         person.OnPointerDownRight();
         if (person.right) camera.right();
       },
       "OnPointerUpRight", [&person] { person.OnPointerUpRight(); })
      .slides = true;
  Object& fire = touchControl(s, controls, layout, kFire);
  hold(fire, "OnPointerDownShot", [&guns] { guns.OnPointerDownShot(); }, "OnPointerUpShot",
       [&guns] { guns.OnPointerUpShot(); });
  Object& reload = touchControl(s, controls, layout, kReload);
  hold(reload, "OnPointerDownReload", [&guns] { guns.OnPointerDownReload(); }, "OnPointerUpReload",
       [&guns] { guns.OnPointerUpReload(); });
  Object& pause = ui(s, "PauseButton", &controls, {1, 1}, {-100, -100}, {120, 120});
  image(pause, "ui/btn_pause", Color{1, 1, 1, 0.85f});
  button(pause, "GamePause", [&mm] { mm.GamePause(); });

  // Each control's key on its top edge (the pause's on its foot) until the player has
  // used it: clear of the healing items, however big the buttons.
  // The hints live beside the controls, so that the key that hides them still teaches.
  auto& hints = controls.parent()->add<ControlHints>();
  hints.teachesWhile = controls;
  const struct {
    Object& control;
    keys::Action action;
    const Setting& learned;
  } above[] = {{left, keys::WalkLeft, settings::hint::walkLeft},
               {right, keys::WalkRight, settings::hint::walkRight},
               {fire, keys::Fire, settings::hint::fire},
               {reload, keys::Reload, settings::hint::reload}};
  for (const auto& c : above)
    addHint(s, hints, c.control, {0.5f, 1}, {0, 0}, {0.5f, 0.5f}, {c.action}, &c.learned,
            c.action == keys::Reload ? nullptr : c.control.get<HoldControl>());
  addHint(s, hints, pause, {0.5f, 0}, {0, 0}, {0.5f, 0.5f}, {keys::Back, keys::PadMenu}, &settings::hint::pause);
  person.LeftButton = left;
  person.RightButton = right;
  guns.ShotButton = fire;

  // Health: the fill's width is health / 200 of the bar, and it blinks at 25 or less.
  Object& hp = ui(s, "Hp", &controls, {0, 1}, {40, -40}, {520, 56}, {0, 1});
  image(hp, "ui/hp_frame");
  Object& fill = ui(s, "HPline", &hp, {0, 0.5f}, {8, 0}, {504, 40}, {0, 0.5f});
  image(fill, "ui/hp_fill");
  auto blink = ClipBuilder("blink", 0.5f, true).key("HPline", AnimProperty::Alpha, {{0, 1}, {0.25f, 0.2f}, {0.5f, 1}});
  auto steady = ClipBuilder("steady", 1.f, true).key("HPline", AnimProperty::Alpha, {{0, 1}});
  ControllerBuilder hc("hp", {"Hpblink", "Hpblinkout"});
  int calm = hc.state("steady", steady.done());
  int warn = hc.state("blink", blink.done());
  hc.when(calm, warn, {{"Hpblink", true}}).when(warn, calm, {{"Hpblinkout", true}});
  animator(hp, hc.done());
  person.HPline = fill;
  person.Hp = hp;

  // The counter under the health bar, clear of it.
  guns.Bullets = kit::text(s, controls, "Bullets", "0/0", {0, 1}, {40, -140}, {420, 70}, 54, Align::Left);

  // The healing items: one slot per kind, the variant's button shown when equipped.
  Object& add = ui(s, "add", &controls, {0, 1}, {40, -210}, {140, 450}, {0, 1});
  const struct {
    const char* names[3];
    const char* ops[2];
    const char* icons[2];
  } kinds[3] = {{{"mpk0", "mpk1", "mpk2"}, {"pk", "pkx2"}, {"ui/heal_pk", "ui/heal_pk2"}},
                {{"madr0", "madr1", "madr2"}, {"adr", "adrx2"}, {"ui/heal_adr", "ui/heal_adr2"}},
                {{"mfak0", "mfak1", "mfak2"}, {"fak", "fakbig"}, {"ui/heal_fak", "ui/heal_fakb"}}};
  constexpr keys::Action itemActions[3] = {keys::Painkiller, keys::Adrenaline, keys::FirstAid};
  const Setting* itemHints[3] = {&settings::hint::painkiller, &settings::hint::adrenaline, &settings::hint::firstAid};
  std::function<void()> uses[3][2] = {{[&mm] { mm.pk(); }, [&mm] { mm.pkx2(); }},
                                      {[&mm] { mm.adr(); }, [&mm] { mm.adrx2(); }},
                                      {[&mm] { mm.fak(); }, [&mm] { mm.fakbig(); }}};
  for (int k = 0; k < 3; ++k) {
    std::array<ObjectRef, 3> entries;
    for (int v = 0; v < 3; ++v) {
      Object& b = ui(s, kinds[k].names[v], &add, {0.5f, 1}, {0, -150.f * float(k)}, {128, 128}, {0.5f, 1});
      if (v > 0) {
        image(b, kinds[k].icons[v - 1]);
        button(b, kinds[k].ops[v - 1], uses[k][v - 1]);
        addHint(s, hints, b, {1, 0.5f}, {20, 0}, {0, 0.5f}, {itemActions[k]}, itemHints[k]);
      }
      b.setActive(false);
      entries[std::size_t(v)] = b;
    }
    (k == 0 ? mm.mpk : k == 1 ? mm.madr : mm.mfak) = entries;
  }
  mm.add = add;

  // Beside the counter, below the score: its bar runs out clear of both.
  Object& painkill = ui(s, "Painkill", &controls, {0, 1}, {480, -110}, {96, 96}, {0, 1});
  image(painkill, "ui/painkiller");
  Object& bar = ui(s, "Pkline", &painkill, {1, 0.5f}, {16, 0}, {300, 26}, {0, 0.5f});
  image(bar, "", Color::rgb(0x7fd3ff));
  painkill.setActive(false);
  mm.Painkill = painkill;
  mm.Pkline = bar;
}

// `quitAsk`: the question whether to quit, which the menu's QUIT shows (none in the browser).
void buildStartMenu(Scene& s, Object& menu, MenuManager& mm, SettingsPanel& settingsPanel, Object* quitAsk) {
  Object& tap = uiFill(s, "TapArea", &menu);
  image(tap, "", Color{0.02f, 0.03f, 0.1f, 0.25f});
  Button& start = button(tap, "TapToStart", [&mm] { mm.TapToStart(); });
  Object& logo = ui(s, "logo", &menu, {0.5f, 1}, {0, -90}, {1000, 220}, {0.5f, 1});
  image(logo, "ui/logo");
  Object& prompt = ui(s, "taptext", &menu, {0.5f, 0.5f}, {0, 10}, {900, 110});
  label(prompt, "TAP TO START", 78);
  // The whole screen starts a battle; the focus shows on the words that say so.
  start.focusArea = prompt;
  auto pulse = ClipBuilder("pulse", 1.4f, true).key("", AnimProperty::Alpha, {{0, 1}, {0.7f, 0.35f}, {1.4f, 1}});
  ControllerBuilder pc("pulse", {});
  pc.state("pulse", pulse.done());
  animator(prompt, pc.done());
  Object& hint = ui(s, "tap", &menu, {0.5f, 0.5f}, {0, -130}, {140, 140});
  image(hint, "ui/tap");
  // On a desktop, the key that does it beside the words.
  addHint(s, menu.add<ControlHints>(), menu, {0.5f, 0.5f}, {370, 10}, {0, 0.5f}, {keys::Start, keys::PadMenu});

  struct MenuButton {
    const char* op;
    const char* icon;
    const char* caption;
    std::function<void()> call;
  };
  std::vector<MenuButton> buttons = {
      {"Choosegender", "ui/icon_man", "PLAYER", [&mm] { mm.Choosegender(); }},
      {"PausegoShop", "ui/icon_shop", "SHOP", [&mm] { mm.PausegoShop(); }},
      {"goinventory", "ui/icon_inventory", "ITEMS", [&mm] { mm.goinventory(); }},
      {"coinpluss", "ui/icon_coinplus", "COINS", [&mm] { mm.coinpluss(); }},
      {"goSettings", "ui/icon_settings", "SETTINGS", [&settingsPanel] { settingsPanel.goSettings(); }}};
  // The desktop's way out, last in the row; Esc presses it too. It asks first.
  if (quitAsk)
    buttons.push_back({"askQuit", "ui/icon_quit", "QUIT", [&mm, quitAsk] {
                         mm.buttonsource->playOneShot(mm.buttonsound);
                         quitAsk->setActive(true);
                       }});
  const float middle = float(buttons.size() - 1) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    kit::iconButton(s, menu, buttons[i].op, buttons[i].icon, buttons[i].caption, {0.5f, 0},
                    {300.f * (float(i) - middle), 190}, buttons[i].call);
  auto& fighter = menu.child("Choosegender/icon")->add<ChosenFighter>();
  fighter.man = "ui/icon_man";
  fighter.woman = "ui/icon_woman";
}

// The question whether to quit, which the start menu's QUIT and Esc ask on a desktop (a
// page in the browser has no quitting of its own, and no question): the focus starts on
// QUIT, Esc keeps playing.
Object* buildQuitAsk(Scene& s, Object& canvas, MenuManager& mm) {
#ifndef __EMSCRIPTEN__
  Object& ask = uiFill(s, "QuitAsk", &canvas);
  kit::dimmer(s, ask, 0.75f);
  Object& p = kit::panel(s, ask, "panel", {0, 0}, {1000, 520});
  kit::title(s, p, "title", "QUIT CROSSTOWN?", {0, -60}, 72);
  kit::wideButton(s, p, "quitGame", "QUIT", "ui/icon_back", {0.5f, 0.5f}, {-240, -60},
                  [&mm] { mm.engine().requestQuit(); }, {420, 130});
  kit::wideButton(s, p, "quitNo", "PLAY", "ui/icon_play", {0.5f, 0.5f}, {240, -60}, [&mm, &ask] {
    mm.buttonsource->playOneShot(mm.buttonsound);
    ask.setActive(false);
  }, {420, 130});
  ask.setActive(false);
  return &ask;
#else
  (void)s, (void)canvas, (void)mm;
  return nullptr;
#endif
}

void buildChooseGender(Scene& s, Object& panelRoot, MenuManager& mm) {
  // Back, as from every menu, keeps the character chosen before: it presses that
  // character's own button, so the way back clicks and returns as a choice does.
  kit::keyControl(s, panelRoot, "choiceBack", [&s] {
    s.canvas().clickByOperation(s.engine().store().getInt(saved::gender) == 1 ? "Choosegenderwomen"
                                                                               : "Choosegendermen");
  });
  kit::dimmer(s, panelRoot);
  Object& p = kit::panel(s, panelRoot, "panel", {0, 0}, {1000, 640});
  kit::title(s, p, "title", "CHOOSE YOUR FIGHTER", {0, -50}, 72);
  // Behind the fighters, round each one's button and caption: the mark of the chosen one.
  auto& chosen = p.add<ChosenMark>();
  for (Object** mark : {&chosen.man, &chosen.woman}) {
    *mark = &ui(s, mark == &chosen.man ? "chosenmen" : "chosenwomen", &p, {0.5f, 0.5f},
                {mark == &chosen.man ? -220.f : 220.f, -38}, {330, 350});
    image(**mark, "", Color::rgb(0xffd34d, 0.3f));
  }
  kit::iconButton(s, p, "Choosegendermen", "ui/icon_man", "HIM", {0.5f, 0.5f}, {-220, -10},
                  [&mm] { mm.Choosegendermen(); }, 260);
  kit::iconButton(s, p, "Choosegenderwomen", "ui/icon_woman", "HER", {0.5f, 0.5f}, {220, -10},
                  [&mm] { mm.Choosegenderwomen(); }, 260);
}

void buildPause(Scene& s, Object& pause, MenuManager& mm, ScoreManager& scores, SettingsPanel& settingsPanel) {
  kit::dimmer(s, pause);
  Object& p = kit::panel(s, pause, "panel", {0, 0}, {1040, 720});
  kit::title(s, p, "title", "PAUSED", {0, -50});
  scores.pausescore = kit::text(s, p, "pausescore", "SCORE:0", {0.5f, 1}, {0, -230}, {800, 80}, 60);
  kit::wideButton(s, p, "Continue", "CONTINUE", "ui/icon_play", {0.5f, 0.5f}, {0, -30}, [&mm] { mm.Continue(); });
  kit::iconButton(s, p, "PauseGoHome", "ui/icon_home", "HOME", {0.5f, 0}, {-345, 170}, [&mm] { mm.PauseGoHome(); });
  kit::iconButton(s, p, "PausegoShop", "ui/icon_shop", "SHOP", {0.5f, 0}, {-115, 170}, [&mm] { mm.PausegoShop(); });
  kit::iconButton(s, p, "restart", "ui/icon_restart", "AGAIN", {0.5f, 0}, {115, 170}, [&mm] { mm.restart(); });
  kit::iconButton(s, p, "goSettings", "ui/icon_settings", "SETTINGS", {0.5f, 0}, {345, 170},
                  [&settingsPanel] { settingsPanel.goSettings(); });
}

void buildGameOver(Scene& s, Object& menu, MenuManager& mm, ScoreManager& scores,
                   const std::array<Character, 2>& people, AdManager& ads) {
  // Built as its animation begins: off the top of the screen over a clear dimmer, so
  // the frame in which the death shows it, before its animation runs, shows nothing.
  kit::dimmer(s, menu, 0);
  Object& p = kit::panel(s, menu, "panel", {0, kGameOverPanelAbove}, {1100, 880});
  kit::title(s, p, "title", "GAME OVER", {0, -45}, 96);
  scores.goscore = kit::text(s, p, "goscore", "SCORE:0", {0.5f, 1}, {0, -220}, {900, 80}, 64);
  Object& coins = ui(s, "coins", &p, {0.5f, 1}, {0, -320}, {600, 90});
  Object& icon = ui(s, "icon", &coins, {0.5f, 0.5f}, {-110, 0}, {84, 84});
  image(icon, "ui/icon_coin");
  Label& battleCoins = kit::text(s, coins, "gocoin", "0", {0.5f, 0.5f}, {-40, 0}, {360, 90}, 70, Align::Left,
                                 kit::kGold);
  for (const Character& c : people) c.body->get<Mendamage>()->gocoin = battleCoins;
  mm.Rewardingtext = kit::text(s, p, "Rewardingtext", "", {0.5f, 0.5f}, {0, -30}, {1000, 60}, 40);
  // The free coins: watch a video, then claim. The watch button comes up only at the end
  // of the menu's animation, after the death has paid the battle's coins, so a claim is
  // never counted in that payment too.
  Object& watch = kit::wideButton(s, p, "ShowRewardedAd", "WATCH", "ui/icon_video", {0.5f, 0.5f}, {-230, -120},
                                  [&ads] { ads.ShowRewardedAd(); }, {400, 120});
  watch.setActive(false);
  menu.add<WatchButton>().button = watch;
  scores.freecoin = kit::text(s, p, "freecoin", "+300", {0.5f, 0.5f}, {-20, -120}, {190, 70}, 56, Align::Left,
                              kit::kGold);
  Object& claim = kit::wideButton(s, p, "rewardingbutton", "CLAIM", "ui/icon_coin", {0.5f, 0.5f}, {340, -120},
                                  [&mm] { mm.rewardingbutton(); }, {320, 120}, "RewardButton");
  claim.setActive(false);
  mm.RewardButton = claim;

  const struct {
    const char* op;
    const char* icon;
    const char* caption;
    std::function<void()> call;
  } buttons[5] = {{"restart", "ui/icon_restart", "AGAIN", [&mm] { mm.restart(); }},
                  {"PauseGoHome", "ui/icon_home", "HOME", [&mm] { mm.PauseGoHome(); }},
                  {"PausegoShop", "ui/icon_shop", "SHOP", [&mm] { mm.PausegoShop(); }},
                  {"goinventory", "ui/icon_inventory", "ITEMS", [&mm] { mm.goinventory(); }},
                  {"coinpluss", "ui/icon_coinplus", "COINS", [&mm] { mm.coinpluss(); }}};
  for (int i = 0; i < 5; ++i)
    kit::iconButton(s, p, buttons[i].op, buttons[i].icon, buttons[i].caption, {0.5f, 0},
                    {-420.f + 210.f * float(i), 160}, buttons[i].call, 160);

  // The menu drops in over a second; its end stops time.
  auto show = ClipBuilder("show", 1.0f, false)
                  .key("panel", AnimProperty::PositionY,
                       {{0, kGameOverPanelAbove}, {0.7f, -30}, {0.85f, 10}, {1.0f, 0}})
                  .key("dim", AnimProperty::Alpha, {{0, 0}, {0.6f, 0.55f}})
                  .key("panel/ShowRewardedAd", AnimProperty::Active, {{0, 0}, {1.0f, 1}})
                  .event(1.0f, "GameOversclae")
                  .done();
  ControllerBuilder c("gameover", {"Gameover"});
  int hidden = c.state("waiting", ClipBuilder("waiting", 1.f, true).done());
  int shown = c.state("show", show);
  c.when(hidden, shown, {{"Gameover", true}});
  auto& stopper = menu.add<Gameovertimescale>();
  animator(menu, c.done(), {{"GameOversclae", [&stopper] { stopper.GameOversclae(); }}});
}

// The panels the driver shows and hides.
struct Hud {
  Object* controls = nullptr;  // ControlButton
  Object* startMenu = nullptr;
  Object* chooseGender = nullptr;
  Object* pause = nullptr;
  Object* gameOver = nullptr;
  Object* cover = nullptr;     // scenechange
};

}  // namespace

void buildHud(Scene& s, Object& canvas, Object& gameManager, Object& scoreObject, Object& camera,
              const std::array<Character, 2>& people, AdManager& ads) {
  MenuManager& mm = *gameManager.get<MenuManager>();
  Person& person = *gameManager.get<Person>();
  Guns& guns = *gameManager.get<Guns>();
  ScoreManager& scores = *scoreObject.get<ScoreManager>();
  CameraFollow& follow = *camera.get<CameraFollow>();

  // The panels in the order they are drawn: the settings over the menus they open from.
  Hud hud;
  hud.controls = &uiFill(s, "ControlButton", &canvas);
  hud.startMenu = &uiFill(s, "StartMenu", &canvas);
  hud.chooseGender = &uiFill(s, "ChooseGender", &canvas);
  hud.pause = &uiFill(s, "Pause", &canvas);
  hud.gameOver = &uiFill(s, "GameOvermenu", &canvas);

  buildControls(s, *hud.controls, mm, person, guns, follow);
  scores.score = kit::text(s, *hud.controls, "score", "SCORE:0", {0.5f, 1}, {0, -60}, {700, 90}, 64);
  TouchLayout& layout = *hud.controls->get<TouchLayout>();
  SettingsPanel& settingsPanel = buildSettingsPanel(s, canvas, {[&engine = s.engine(), &layout] {
                                                                  settings::apply(engine);
                                                                  layout.refresh();
                                                                }, [&s] { keys::openKeysPanel(s); }});
  // The keys list opens from the settings' KEYS row and draws over them.
  keys::buildKeysPanel(s, canvas);
  settingsPanel.buttonsource = Ref<AudioSource>(gameManager.get<AudioSource>());
  auto& watch = gameManager.add<DeviceWatch>();
  watch.ControlButton = *hud.controls;
  watch.Pause = *hud.pause;
  watch.vibrationWanted = [&engine = s.engine()] { return settings::vibration.read(engine.store()) == 1; };

  buildStartMenu(s, *hud.startMenu, mm, settingsPanel, buildQuitAsk(s, canvas, mm));
  scores.highscore =
      kit::text(s, *hud.startMenu, "highscore", "HIGH SCORE:0", {0, 1}, {40, -60}, {760, 80}, 52, Align::Left);
  // Wide enough for the most a wallet can hold (2147483647).
  Object& wallet = ui(s, "wallet", hud.startMenu, {1, 1}, {-40, -60}, {460, 90}, {1, 0.5f});
  Object& coinIcon = ui(s, "icon", &wallet, {0, 0.5f}, {45, 0}, {80, 80});
  image(coinIcon, "ui/icon_coin");
  scores.coin = kit::text(s, wallet, "coin", "0", {0, 0.5f}, {100, 0}, {350, 90}, 46, Align::Left, kit::kGold);

  buildChooseGender(s, *hud.chooseGender, mm);
  buildPause(s, *hud.pause, mm, scores, settingsPanel);
  buildGameOver(s, *hud.gameOver, mm, scores, people, ads);
  hud.cover = &kit::coverWith(s, canvas, &Scenechangeeffect::gamemanager, gameManager);

  // Only the start menu shows when the scene opens; the driver keeps it so.
  for (Object* panel : {hud.controls, hud.chooseGender, hud.pause, hud.gameOver}) panel->setActive(false);

  mm.ControlButton = *hud.controls;
  mm.StartMenu = *hud.startMenu;
  mm.ChooseGender = *hud.chooseGender;
  mm.Pause = *hud.pause;
  mm.GameOvermenu = *hud.gameOver;
  mm.scenechange = *hud.cover;
}

}  // namespace ct::street
