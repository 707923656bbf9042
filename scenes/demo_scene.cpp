#include "scenes/demo_scene.h"

#include <cmath>
#include <memory>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace ct {
namespace {

// Moves its object a fixed step a frame (scaled by the time scale, so a pause stops
// it) and brings it back in at the left once it leaves on the right.
class Stroll : public Component {
 public:
  float step = 0.25f;
  float left = -45, right = 45;

 protected:
  void update() override {
    Vec3& p = object().transform.position;
    p.x += step * engine().time().timeScale();
    if (p.x > right) p.x = left;
  }
};

// Counts the presses of its button and shows the count on a label.
class PressCounter : public Component {
 public:
  Ref<Label> label;
  Ref<AudioSource> source;
  ClipRef sound;
  int presses = 0;

  void press() {
    ++presses;
    if (label) label->setInt(presses);
    if (source) source->playOneShot(sound);
  }
};

// A short, bright blip for the button.
ClipRef blip() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "buttonsound";
  const int n = clip->rate / 20;
  clip->samples.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    float t = float(i) / float(clip->rate);
    clip->samples[std::size_t(i)] = 0.4f * std::sin(2 * 3.14159265f * 880 * t) * (1 - float(i) / float(n));
  }
  return clip;
}

Object& uiObject(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
  Object& o = scene.create(name, &parent);
  auto& rect = o.add<UiRect>();
  rect.anchor = anchor;
  rect.pivot = anchor;
  rect.size = size;
  o.transform.position = {offset.x, offset.y, 0};
  return o;
}

Label& label(Object& o, const char* text, float size) {
  auto& l = o.add<Label>();
  l.fontSize = size;
  l.setText(text);
  return l;
}

}  // namespace

void buildDemoScene(Scene& scene) {
  Object& camera = scene.create("Camera");
  scene.setCamera(&camera.add<Camera>());

  Object& walker = scene.create("Walker");
  walker.setTag("demo");
  auto& sprite = walker.add<SpriteRenderer>();
  sprite.size = {4, 6};
  sprite.pivot = {0.5f, 0};
  sprite.color = Color::rgb(0xe0a040);
  walker.add<Stroll>();

  Object& canvas = scene.create("Canvas");
  canvas.add<UiRect>().stretch = true;
  label(uiObject(scene, "Title", canvas, {0.5f, 1}, {0, -40}, {1000, 100}), "Crosstown demo", 72);
  Label& count = label(uiObject(scene, "Counter", canvas, {0.5f, 1}, {0, -160}, {400, 90}), "0", 64);

  Object& button = uiObject(scene, "DemoButton", canvas, {0.5f, 0}, {0, 80}, {380, 130});
  button.add<Image>().color = Color::rgb(0x3a6ea5);
  auto& counter = button.add<PressCounter>();
  counter.label = count;
  counter.source = button.add<AudioSource>();
  counter.sound = blip();
  auto& click = button.add<Button>();
  click.operation = "DemoPress";
  click.onClick = [&counter] { counter.press(); };
  label(uiObject(scene, "DemoButtonText", button, {0.5f, 0.5f}, {0, 0}, {380, 130}), "Press", 56);

  // Held down, the hold button stops the clock: the walker halts until it is let go.
  Object& hold = uiObject(scene, "DemoHold", canvas, {1, 0}, {-80, 80}, {260, 130});
  hold.add<Image>().color = Color::rgb(0xa54a3a);
  auto& pause = hold.add<HoldControl>();
  pause.pressOperation = "DemoHold";
  pause.releaseOperation = "DemoLetGo";
  Time& time = scene.engine().time();
  pause.onPress = [&time] { time.setTimeScale(0); };
  pause.onRelease = [&time] { time.setTimeScale(1); };
  label(uiObject(scene, "DemoHoldText", hold, {0.5f, 0.5f}, {0, 0}, {260, 130}), "Hold", 56);
}

}  // namespace ct
