// The four scenes in every state of their panels, on the landscape shapes players have
// (from a square foldable, 5:4 and 4:3 through 16:9 and 20:9 phones to 21:9 and a phone
// with its browser's bars showing, 3:1), checked from the interface's own rectangles and
// from what a frame draws: every control and every number inside the safe area of a
// notched phone, the scene-change cover is off the screen once it has opened,
// every label's text fits its box (measured with the font the game draws with, for the
// longest wallet there can be), no control can be touched outside the screen, no two controls overlap, and nothing of a list's other page can
// be seen or touched.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/sdl/sdl_app.h"
#include "screens/catalogue.h"
#include "tests/game/street_world.h"

namespace ct {
namespace {

using test::Street;

struct Shape {
  IVec2 size;
  SafeInsets safe{};
};
// The last: a notched phone held sideways (its notch on the left, as on the right, and
// its home bar at the bottom).
constexpr Shape kShapes[] = {{{1080, 1080}}, {{1350, 1080}}, {{1440, 1080}}, {{1920, 1080}},
                             {{2400, 1080}}, {{2520, 1080}}, {{3024, 1080}}, {{3240, 1080}},
                             {{2532, 1170}, {141, 0, 141, 63}}};

// Keeps what the last frame drew.
class Recorder : public Renderer {
 public:
  IVec2 size;
  std::vector<SpriteDraw> sprites;
  std::vector<const Label*> texts;
  std::vector<std::size_t> spritesBefore;  // of each text: the sprites drawn before it
  IVec2 outputSize() const override { return size; }
  void begin(Color) override {
    sprites.clear();
    texts.clear();
    spritesBefore.clear();
  }
  void sprite(const SpriteDraw& d) override { sprites.push_back(d); }
  void text(const TextDraw& d) override {
    texts.push_back(d.label);
    spritesBefore.push_back(sprites.size());
  }
  void end() override {}
  bool screenshot(const std::string&, std::string&) override { return true; }
};

// The width a label's text takes when drawn: the game's font at the label's pixel
// size, with the outline on both sides.
class Fonts {
 public:
  Fonts() { TTF_Init(); }
  ~Fonts() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
  }
  float width(const Label& l, float scale) {
    const int pixels = int(std::lround(l.fontSize * scale));
    TTF_Font*& font = fonts_[{l.bold, pixels}];
    if (!font)
      font = TTF_OpenFont(l.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                 : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          pixels);
    EXPECT_NE(font, nullptr) << "the game's font";
    int w = 0, h = 0;
    if (font) TTF_SizeUTF8(font, l.text().c_str(), &w, &h);
    return float(w) + (l.outline ? 2.f * float(std::max(1, pixels / 14)) : 0.f);
  }

 private:
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

std::string pathOf(const Object& o) {
  std::string p = o.name();
  for (const Object* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  constexpr float kEdge = 0.5f;  // rectangles that only touch do not overlap
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h && b.y + kEdge < a.y + a.h;
}

// Points of a 9x9 grid over the rectangle.
std::vector<Vec2> grid(const ScreenRect& r) {
  std::vector<Vec2> out;
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) out.push_back({r.x + (float(i) + 0.5f) * r.w / 9, r.y + (float(j) + 0.5f) * r.h / 9});
  return out;
}

bool isControl(const UiNode& n) {
  return Canvas::shown(n.button) || Canvas::shown(n.hold) || (Canvas::shown(n.image) && n.image->blocksPointer);
}
Component* controlIn(const UiNode& n) {
  if (Canvas::shown(n.hold)) return n.hold;
  if (Canvas::shown(n.button)) return n.button;
  return n.image;
}

bool inside(const Object& o, const Object& ancestor) {
  for (const Object* a = &o; a; a = a->parent())
    if (a == &ancestor) return true;
  return false;
}

// Everything checked in one state of one scene, each fault said with its place.
std::vector<std::string> faults(Street& s, const Shape& shape, Fonts& fonts) {
  std::vector<std::string> out;
  auto fault = [&](const Object& o, const std::string& what) { out.push_back(pathOf(o) + ": " + what); };
  Recorder rec;
  rec.size = shape.size;
  drawScene(s.scene(), rec);
  Canvas& canvas = s.scene().canvas();
  const std::vector<UiNode>& nodes = canvas.layOut();
  const ScreenRect screen{0, 0, float(shape.size.x), float(shape.size.y)};
  const SafeInsets& in = shape.safe;
  const ScreenRect safe{float(in.left), float(in.top), screen.w - float(in.left + in.right),
                        screen.h - float(in.top + in.bottom)};

  // An earlier frame shows nowhere: the cover of a scene change is out of sight once
  // it has opened.
  for (const SpriteDraw& d : rec.sprites)
    if (d.image == "ui/cover" && d.color.a > 0 && d.x < screen.w && d.x + d.w > 0)
      out.push_back("the scene-change cover shows from x " + std::to_string(int(d.x)) + " to " +
                    std::to_string(int(d.x + d.w)));

  // Where each drawn text lies: its width measured, as high as its font size.
  struct Drawn {
    const UiNode* node;
    ScreenRect ink;
  };
  std::vector<Drawn> drawn;
  for (std::size_t t = 0; t < rec.texts.size(); ++t) {
    const Label* l = rec.texts[t];
    const UiNode* n = nullptr;
    for (const UiNode& m : nodes)
      if (m.label == l) n = &m;
    if (!n) continue;
    const ScreenRect& r = n->layout.rect;
    const float w = fonts.width(*l, n->layout.scale.y);
    if (w > r.w + 0.5f) {
      std::ostringstream says;
      says << "\"" << l->text() << "\" is " << w << " px wide in a box of " << r.w;
      fault(*n->object, says.str());
    }
    const float h = l->fontSize * n->layout.scale.y;
    const float x = l->align == Align::Left ? r.x : l->align == Align::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
    const ScreenRect ink{x, r.y + (r.h - h) / 2, w, h};
    // A text that a solid rectangle drawn later hides is not seen.
    bool hidden = false;
    for (std::size_t i = rec.spritesBefore[t]; i < rec.sprites.size(); ++i) {
      const SpriteDraw& d = rec.sprites[i];
      hidden = hidden || (d.image.empty() && d.color.a >= 0.9f && ink.within({d.x, d.y, d.w, d.h}));
    }
    if (!hidden) drawn.push_back({n, ink});
    if (!hidden && !ink.within(safe)) fault(*n->object, "\"" + l->text() + "\" reaches out of the safe area");
  }
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j)
      if (overlap(drawn[i].ink, drawn[j].ink))
        fault(*drawn[i].node->object, "\"" + drawn[i].node->label->text() + "\" runs into " +
                                          pathOf(*drawn[j].node->object));

  std::vector<const UiNode*> controls;
  for (const UiNode& n : nodes)
    if (isControl(n)) controls.push_back(&n);
  auto tappableAt = [&](const UiNode& n) {
    std::vector<Vec2> at;
    for (Vec2 p : grid(n.layout.rect))
      if (canvas.controlAt(p) == controlIn(n)) at.push_back(p);
    return at;
  };
  for (const UiNode* n : controls) {
    for (Vec2 p : tappableAt(*n))
      if (!screen.contains(p)) {
        fault(*n->object, "can be touched outside the screen");
        break;
      }
  }
  // A modal backdrop, or a tap-anywhere area, lies under its panel's controls on purpose.
  auto under = [&](const UiNode& n) { return (n.image && n.image->blocksPointer) || screen.within(n.layout.rect); };
  for (const UiNode* n : controls)
    if (!under(*n) && !tappableAt(*n).empty() && !n->layout.rect.within(safe))
      fault(*n->object, "reaches out of the safe area");
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const UiNode& a = *controls[i];
      const UiNode& b = *controls[j];
      if (under(a) || under(b)) continue;
      if (overlap(a.layout.rect, b.layout.rect) && !tappableAt(a).empty() && !tappableAt(b).empty())
        fault(*a.object, "overlaps " + pathOf(*b.object));
    }

  // The shown list's other page: none of its cards drawn, none of its buttons touched.
  for (const char* name : {"guns", "add"}) {
    Object* panel = s.scene().findAny(std::string("/Canvas/") + name);
    if (!panel || !panel->activeInHierarchy()) continue;
    Object* strip = panel->child("strip");
    if (!strip) {
      fault(*panel, "has no strip of cards");
      continue;
    }
    const int shownPage = int(std::lround(-strip->transform.position.x / Canvas::kReferenceWidth));
    for (Object* card : strip->children()) {
      if (!card->activeInHierarchy() || card->name().find("pos") != std::string::npos) continue;
      const int page = int(std::floor(card->transform.position.x / Canvas::kReferenceWidth));
      if (page == shownPage) continue;
      for (const UiNode& n : nodes) {
        if (!inside(*n.object, *card)) continue;
        const ScreenRect& r = n.layout.rect;
        for (const SpriteDraw& d : rec.sprites)
          if (Canvas::shown(n.image) && d.image == n.image->image && d.x == r.x && d.y == r.y && d.w == r.w)
            fault(*n.object, "of page " + std::to_string(page + 1) + " is seen on page " +
                                 std::to_string(shownPage + 1));
        if (isControl(n))
          for (Vec2 p : grid(r))
            if (screen.contains(p) && canvas.controlAt(p) == controlIn(n)) {
              fault(*n.object, "of page " + std::to_string(page + 1) + " can be touched on page " +
                                   std::to_string(shownPage + 1));
              break;
            }
      }
    }
  }
  return out;
}

void settle(Street& s) { s.frames(40); }

void showPage(Street& s, const char* list, int page) {
  Animator& a = *s.scene().findAny(list)->get<Animator>();
  a.setBool("Rightgo", page == 1);
  a.setBool("Leftgo", page == 0);
  settle(s);
}

// A state of a scene: how to reach it from the scene just opened.
struct State {
  std::string name;
  int scene;
  std::function<void(Street&)> setUp;  // keys, before the scene opens
  std::function<void(Street&)> reach;  // the panel state, once it is open
};

void richPlayer(Street& s) { s.setKey(saved::coinvalue, INT_MAX); }
void ownsEverything(Street& s) {
  richPlayer(s);
  for (const auto& item : catalogue::kGuns) s.setKey(item.key.name(), 1);
  for (const auto& item : catalogue::kAddons) s.setKey(item.key.name(), 1);
  s.setKey(saved::gun.name(), catalogue::kGuns.back().value);
  s.setKey(saved::apk.name(), 2);
  s.setKey(saved::helmet.name(), 5);
}
void ownsSome(Street& s) {
  richPlayer(s);
  s.setKey(catalogue::kGuns[0].key.name(), 1);
  s.setKey(catalogue::kGuns[9].key.name(), 1);
  s.setKey(catalogue::kAddons[5].key.name(), 1);
  s.setKey(catalogue::kAddons[8].key.name(), 1);
}
void nothing(Street&) {}
auto list(const char* op, const char* name, int page) {
  return [=](Street& s) {
    ASSERT_TRUE(s.click(op)) << op;
    settle(s);
    if (page) showPage(s, name, page);
  };
}

std::vector<State> states() {
  std::vector<State> out = {
      {"street", 0, richPlayer, nothing},
      {"coins", 3, richPlayer, nothing},
  };
  for (int scene : {1, 2}) {
    const std::pair<const char*, std::function<void(Street&)>> players[] = {{"some owned", ownsSome},
                                                                           {"all owned", ownsEverything}};
    for (const auto& [who, setUp] : players) {
      const std::string w = std::string(", ") + who;
      out.push_back({"categories" + w, scene, setUp, nothing});
      out.push_back({"guns page 1" + w, scene, setUp, list("choosegun", "guns", 0)});
      out.push_back({"guns page 2" + w, scene, setUp, list("choosegun", "guns", 1)});
      out.push_back({"add-ons page 1" + w, scene, setUp, list("chooseadd", "add", 0)});
      out.push_back({"add-ons page 2" + w, scene, setUp, list("chooseadd", "add", 1)});
    }
  }
  // The street's menus with the settings button, and the settings over each; the
  // battle's controls for a left hand at their largest.
  auto clicks = [](std::vector<const char*> ops) {
    return [ops](Street& s) {
      for (const char* op : ops) {
        ASSERT_TRUE(s.click(op)) << op;
        settle(s);
      }
    };
  };
  out.push_back({"settings", 0, richPlayer, clicks({"goSettings"})});
  out.push_back({"pause", 0, richPlayer, clicks({"TapToStart", "GamePause"})});
  out.push_back({"settings over the pause", 0, richPlayer, clicks({"TapToStart", "GamePause", "goSettings"})});
  out.push_back({"left-handed battle", 0,
                 [](Street& s) {
                   s.setKey("settings.leftHanded", 1);
                   s.setKey("settings.buttonSize", 140);
                 },
                 clicks({"TapToStart"})});
  out.push_back({"new player's add-ons", 2, nothing, list("chooseadd", "add", 0)});
  out.push_back({"a purchase refused", 1, nothing, [](Street& s) {
                   list("choosegun", "guns", 0)(s);
                   ASSERT_TRUE(s.click("gp9b"));
                   ASSERT_TRUE(s.shown("refusal"));
                 }});
  // The keys list: as it opens, a row waiting for its key, and the longest refusal.
  out.push_back({"keys", 4, nothing, nothing});
  out.push_back({"keys waiting", 4, nothing, [](Street& s) { ASSERT_TRUE(s.click("rebind.fire")); }});
  out.push_back({"keys refused", 4, nothing, [](Street& s) {
                   ASSERT_TRUE(s.click("rebind.fire"));
                   s.engine.input().key("keypad enter", true);
                   s.frames(1);
                   ASSERT_EQ(s.text("keysMessage"), "KEYPAD ENTER IS ALREADY START");
                 }});
  // A new player's first battle with the three healing items: each control's key beside
  // it, and the gamepad's inputs once a gamepad is played with.
  auto carriesItems = [](Street& s) {
    for (SavedKey k : {saved::apk, saved::pk, saved::adn, saved::adr2, saved::f, saved::fakb}) s.setKey(k, 1);
    s.setKey(saved::adn, 2);
    s.setKey(saved::f, 2);
  };
  out.push_back({"hints", 0, carriesItems, clicks({"TapToStart"})});
  out.push_back({"hints for a gamepad", 0, carriesItems, [clicks](Street& s) {
                   clicks({"TapToStart"})(s);
                   s.engine.input().padButton(0, PadInput::B, true);
                   settle(s);
                 }});
  // The muted speaker and the banner of a copy that does not save, over each kind of scene.
  auto withSigns = [](std::function<void(Street&)> reach) {
    return [reach](Street& s) {
      reach(s);
      s.engine.audio().output().setMuted(true);
      s.frames(1);
      s.find("NotSaving").setActive(true);
    };
  };
  out.push_back({"signs", 0, richPlayer, withSigns(nothing)});
  out.push_back({"signs in a battle", 0, richPlayer, withSigns(clicks({"TapToStart"}))});
  out.push_back({"signs over the settings", 0, richPlayer, withSigns(clicks({"goSettings"}))});
  out.push_back({"signs in the shop", 1, ownsSome, withSigns(list("choosegun", "guns", 0))});
  out.push_back({"signs over the keys", 4, nothing, withSigns(nothing)});
  return out;
}

// Pictures of every state on every shape, drawn as the window draws them, for a person
// to look at: only when CROSSTOWN_SCREENSHOTS names a folder to write them to.
TEST(ScreenLayout, PicturesOfEveryStateOnEveryShapeWhenAskedFor) {
  const char* folder = std::getenv("CROSSTOWN_SCREENSHOTS");
  if (!folder || !*folder) GTEST_SKIP() << "CROSSTOWN_SCREENSHOTS is not set";
  SdlOptions options;
  options.assetDir = CROSSTOWN_SOURCE_DIR "/assets";
  for (const State& state : states())
    for (const Shape& shape : kShapes) {
      Street s(7, ":memory:", street::Art::Drawn);
      state.setUp(s);
      s.engine.input().setScreenSize(shape.size);
      s.engine.input().setSafeInsets(shape.safe);
      s.engine.scenes().openNow(state.scene);
      settle(s);
      state.reach(s);
      std::string error;
      auto renderer = makeOffscreenRenderer(shape.size, options, &s.engine.log(), error);
      ASSERT_TRUE(renderer) << error;
      drawScene(s.scene(), *renderer);
      renderer->end();
      std::string name = std::to_string(state.scene) + "_" + state.name + "_" + std::to_string(shape.size.x) + (shape.safe.left ? "_notch" : "") + ".png";
      for (char& c : name)
        if (c == ' ' || c == '\'' || c == ',') c = '_';
      ASSERT_TRUE(renderer->screenshot(std::string(folder) + "/" + name, error)) << error;
    }
}

TEST(ScreenLayout, EveryScreenInEveryStateFitsEveryShapeAndShowsOnePage) {
  Fonts fonts;
  for (const State& state : states())
    for (const Shape& shape : kShapes) {
      Street s;
      state.setUp(s);
      s.engine.input().setScreenSize(shape.size);
      s.engine.input().setSafeInsets(shape.safe);
      s.engine.scenes().openNow(state.scene);
      settle(s);
      state.reach(s);
      for (const std::string& f : faults(s, shape, fonts))
        ADD_FAILURE() << "scene " << state.scene << ", " << state.name << ", " << shape.size.x << "x" << shape.size.y << ": "
                      << f;
    }
}

// The page ships the fonts cut to the characters the game draws (web/fonts.cmake): every
// label of every state, and every key's name the keys list can show, is drawn by the cut
// font as by the whole one on the page, where the text renderer has no shaper: each
// character is there (one cut away draws as a box) with its metrics, each pair of
// characters keeps its kerning.
TEST(ScreenLayout, EveryLabelDrawsTheSameWithThePagesCutFonts) {
  TTF_Init();
  constexpr int kPixels = 28;
  auto open = [](const std::string& folder, bool bold) {
    return TTF_OpenFont((folder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf")).c_str(), kPixels);
  };
  TTF_Font* whole[2] = {open("/usr/share/fonts/truetype/dejavu", false), open("/usr/share/fonts/truetype/dejavu", true)};
  TTF_Font* cut[2] = {open(CROSSTOWN_CUT_FONTS, false), open(CROSSTOWN_CUT_FONTS, true)};
  ASSERT_TRUE(whole[0] && whole[1] && cut[0] && cut[1]) << "the fonts, and the page's cut ones in " CROSSTOWN_CUT_FONTS;
  // What differs between the fonts in the text, or nothing.
  auto differs = [&](const std::string& text, bool bold) -> std::string {
    std::vector<Uint32> codes;
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      Uint32 c = n == 1 ? lead : lead & (0x3F >> (n - 1));
      for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
      codes.push_back(c);
      i += std::size_t(n);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const Uint32 c = codes[i];
      int a[5] = {}, b[5] = {};
      TTF_GlyphMetrics32(whole[bold], c, &a[0], &a[1], &a[2], &a[3], &a[4]);
      TTF_GlyphMetrics32(cut[bold], c, &b[0], &b[1], &b[2], &b[3], &b[4]);
      if (!TTF_GlyphIsProvided32(cut[bold], c)) return "U+" + std::to_string(c) + " is cut away";
      if (!std::equal(a, a + 5, b)) return "U+" + std::to_string(c) + " has other metrics";
      if (i > 0 && TTF_GetFontKerningSizeGlyphs32(whole[bold], codes[i - 1], c) !=
                       TTF_GetFontKerningSizeGlyphs32(cut[bold], codes[i - 1], c))
        return "the pair before U+" + std::to_string(c) + " is kerned otherwise";
    }
    return "";
  };
  std::set<std::pair<std::string, bool>> texts;
  for (const State& state : states()) {
    Street s;
    state.setUp(s);
    s.engine.input().setScreenSize(IVec2{1920, 1080});
    s.engine.scenes().openNow(state.scene);
    settle(s);
    state.reach(s);
    Recorder rec;
    rec.size = IVec2{1920, 1080};
    drawScene(s.scene(), rec);
    for (const Label* l : rec.texts)
      if (!l->text().empty()) texts.insert({l->text(), l->bold});
  }
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    std::string name = SDL_GetKeyName(SDL_GetKeyFromScancode(SDL_Scancode(code)));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!name.empty()) texts.insert({name, true});
  }
  EXPECT_GT(texts.size(), 100u) << "the labels drawn";
  for (const auto& [text, bold] : texts) EXPECT_EQ(differs(text, bold), "") << '"' << text << (bold ? "\" (bold)" : "\"");
  for (TTF_Font* f : {whole[0], whole[1], cut[0], cut[1]}) TTF_CloseFont(f);
  TTF_Quit();
}

}  // namespace
}  // namespace ct
