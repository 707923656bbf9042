// Drawing a live scene in the real frame loop, into a renderer that records its calls.

#include "platform/render/render.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {
namespace {

constexpr float kFrame = 1.f / 60;

// Keeps what the last frame drew, in the order it was drawn.
class RecordingRenderer : public Renderer {
 public:
  struct Call {
    std::string what;  // the image, "text:" and the text, or "rect" for a solid rectangle
    SpriteDraw sprite{};
    TextDraw text{};
  };
  // At 1000 by 500 pixels a camera 50 units high shows 100 by 50 units, so a sprite at x 200 lies
  // outside the view.
  IVec2 size{1000, 500};
  Color clear;
  std::vector<Call> calls;

  IVec2 outputSize() const override { return size; }
  // Dropping the earlier calls here leaves the tests just the last frame, and means a reference
  // got from call() holds only until the next frame.
  void begin(Color c) override {
    clear = c;
    calls.clear();
  }
  void sprite(const SpriteDraw& d) override {
    calls.push_back({d.image.empty() ? "rect" : std::string(d.image), d, {}});
  }
  void text(const TextDraw& d) override { calls.push_back({"text:" + std::string(d.text), {}, d}); }
  void end() override {}
  bool screenshot(const std::string&, std::string&) override { return true; }

  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
  // Gives the first call of that name. A miss fails the test without stopping it, and the first
  // recorded call stands in because a reference has to be returned.
  const Call& call(std::string_view what) const {
    for (const Call& c : calls)
      if (c.what == what) return c;
    ADD_FAILURE() << "not drawn: " << what;
    return calls.front();
  }
};

struct Drawing {
  // Declared before the engine, which is built on it, so that it also outlives the engine.
  SaveStore store{":memory:"};
  Engine engine{store, 5};
  RecordingRenderer out;

  // Builds the scene and runs one frame, so the calls can be checked on return. The screen size is
  // taken from out.size here: a test that wants another size sets it first.
  void open(std::function<void(Scene&)> build) {
    engine.log().setEcho(false);
    engine.input().setScreenSize(out.size);
    engine.setRenderer(&out);
    engine.scenes().add(0, "draw", std::move(build));
    engine.scenes().openNow(0);
    engine.frame(kFrame);
  }
  // The name must exist, as the result is dereferenced unchecked. Inactive objects are found too,
  // which the first test relies on to show "hidden" again.
  Object& find(std::string_view name) { return *engine.scene().findAny(name); }

  static Camera& camera(Scene& s, Vec3 at, float height) {
    Object& o = s.create("Main Camera");
    o.transform.position = at;
    Camera& c = o.add<Camera>();
    c.height = height;
    return c;
  }
  static SpriteRenderer& sprite(Scene& s, std::string name, Vec3 at, int order = 0, Object* parent = nullptr) {
    Object& o = s.create(name, parent);
    o.transform.position = at;
    SpriteRenderer& r = o.add<SpriteRenderer>();
    // The name doubles as the image, so recorded calls read as object names. It is moved only now
    // because create() needed it first.
    r.image = std::move(name);
    r.order = order;
    return r;
  }
};

using Names = std::vector<std::string>;

TEST(DrawScene, SpritesBySortingOrderThenTreeOrderThenTheUi) {
  Drawing d;
  d.open([](Scene& s) {
    Drawing::camera(s, {0, 0, 0}, 50);
    Object& a = Drawing::sprite(s, "a", {0, 0, 0}).object();
    Drawing::sprite(s, "a.child", {1, 0, 0}, 0, &a);
    Drawing::sprite(s, "b", {2, 0, 0});
    Drawing::sprite(s, "sky", {0, 10, 0}, -5);
    Drawing::sprite(s, "hidden", {0, 0, 0}).object().setActive(false);
    Drawing::sprite(s, "disabled", {0, 0, 0}).setEnabled(false);
    Drawing::sprite(s, "far away", {200, 0, 0});
    Drawing::sprite(s, "squashed", {0, 0, 0}).object().transform.scale.y = 0;
    Object& panel = s.create("panel");
    panel.add<UiRect>();
    panel.add<Image>().color = Color::rgb(0x101010, 0.5f);
    panel.add<Label>().setText("PAUSE");
  });
  EXPECT_EQ(d.out.clear, Color::rgb(0x20304a));
  EXPECT_EQ(d.out.drawn(), (Names{"sky", "a", "a.child", "b", "rect", "text:PAUSE"}));

  // Sorting order is not inherited: a.child stays at 0 while its parent goes to 1, so the child is
  // now drawn before the parent.
  d.find("a").get<SpriteRenderer>()->order = 1;
  d.find("hidden").setActive(true);
  Drawing::sprite(d.engine.scene(), "new", {0, 0, 0}, -5);  // joins at the end of this frame
  d.engine.frame(kFrame);
  EXPECT_EQ(d.out.drawn(), (Names{"sky", "new", "a.child", "b", "hidden", "a", "rect", "text:PAUSE"}));

  // Without a camera the world's sprites are left out and the background turns opaque black, while
  // the UI is still drawn.
  d.engine.scene().destroy(d.find("Main Camera"));
  d.engine.frame(kFrame);
  EXPECT_EQ(d.out.clear, (Color{0, 0, 0, 1}));
  EXPECT_EQ(d.out.drawn(), (Names{"rect", "text:PAUSE"}));
}

TEST(DrawScene, TheCameraMapsTheWorldAndATurnAboutYMirrors) {
  Drawing d;
  d.out.size = {1600, 900};  // 50 units high: 18 pixels a unit
  d.open([](Scene& s) {
    Drawing::camera(s, {100, 20, -10}, 50);
    SpriteRenderer& man = Drawing::sprite(s, "man", {110, 25, 0});
    man.size = {2, 4};
    man.pivot = {0.5f, 0};
    Object& body = s.create("body");
    body.transform.position = {110, 25, 0};
    body.transform.euler = {0, 180, 0};
    SpriteRenderer& gun = Drawing::sprite(s, "gun", {1, 0, 0}, 0, &body);
    gun.pivot = {0.25f, 0};
    SpriteRenderer& tilted = Drawing::sprite(s, "tilted", {100, 20, 0});
    tilted.object().transform.euler = {0, 0, 90};
    tilted.object().transform.scale = {-2, 1, 1};
  });
  const SpriteDraw& man = d.out.call("man").sprite;
  // The man stands 10 units right of the camera and 5 above it: 800 + 10 * 18 = 980, and 450 - 5 *
  // 18 = 360 because screen y grows downwards. His pivot is the middle of the lower edge, so the
  // picture's corner is 18 pixels left of that point and 72 above it.
  EXPECT_FLOAT_EQ(man.x, 980 - 18);
  EXPECT_FLOAT_EQ(man.y, 360 - 72);
  EXPECT_FLOAT_EQ(man.w, 36);
  EXPECT_FLOAT_EQ(man.h, 72);
  EXPECT_FLOAT_EQ(man.pivotX, 18);
  EXPECT_FLOAT_EQ(man.pivotY, 72);
  EXPECT_FALSE(man.flipX);
  EXPECT_FLOAT_EQ(man.angle, 0);

  // The turned body carries its gun to the other side, the picture mirrored about its pivot.
  const SpriteDraw& gun = d.out.call("gun").sprite;
  EXPECT_TRUE(gun.flipX);
  EXPECT_FALSE(gun.flipY);
  // The half turn takes the gun's local x from 1 to -1, so it is at world x 109, 9 units right of
  // the camera. Mirroring also moves the pivot from a quarter of the width to three quarters.
  EXPECT_NEAR(gun.x + gun.pivotX, 800 + 9 * 18, 1e-3);
  EXPECT_NEAR(gun.pivotX, 0.75f * 18, 1e-3);
  EXPECT_NEAR(gun.angle, 0, 1e-3);

  const SpriteDraw& tilted = d.out.call("tilted").sprite;
  // The negative x scale is split into a flip and a positive width: 1 unit * 2 * 18 = 36 pixels.
  EXPECT_TRUE(tilted.flipX);
  EXPECT_NEAR(tilted.w, 36, 1e-3);
  EXPECT_NEAR(tilted.angle, -90, 1e-3);  // a quarter turn to the left, clockwise on screen
  EXPECT_NEAR(tilted.x + tilted.pivotX, 800, 1e-3);
  EXPECT_NEAR(tilted.y + tilted.pivotY, 450, 1e-3);
}

TEST(DrawScene, UiLabelsScaleTheirTextAndEmptyOrOffScreenPartsAreSkipped) {
  Drawing d;
  d.out.size = {1280, 720};
  d.open([](Scene& s) {
    Object& box = s.create("box");
    box.add<UiRect>().size = {400, 100};
    box.transform.scale = {0.5f, 0.5f, 1};
    Label& score = box.add<Label>();
    score.setInt(42);
    score.fontSize = 60;
    Object& gone = s.create("gone");
    gone.add<UiRect>();
    gone.transform.scale.x = 0;
    gone.add<Image>().image = "heart";
    Object& outside = s.create("outside");
    outside.add<UiRect>().anchor = {1, 1};
    // With the anchor in the screen's corner and the pivot at the rectangle's own low corner, the
    // whole rectangle lies beyond the screen.
    outside.get<UiRect>()->pivot = {0, 0};
    outside.add<Image>().image = "moon";
    Object& hidden = s.create("hidden");
    hidden.add<UiRect>();
    hidden.add<Label>().setText("HIDDEN");
    hidden.setActive(false);
  });
  EXPECT_EQ(d.out.drawn(), Names{"text:42"});
  const TextDraw& t = d.out.call("text:42").text;
  // A UI unit is 2/3 of a pixel at this output size and the box halves it again, so the font of 60
  // is drawn at 20.
  EXPECT_FLOAT_EQ(t.size, 60 * (2.f / 3) * 0.5f);
  EXPECT_FLOAT_EQ(t.w, 400 * (2.f / 3) * 0.5f);
  EXPECT_EQ(t.label, d.find("box").get<Label>());
}

}  // namespace
}  // namespace ct
