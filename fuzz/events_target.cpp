// Fuzz target: the event path. Bytes become what a window's events give the engine
// (keys by their SDL names, mouse buttons, fingers, gamepad buttons and axes, focus
// loss, a resized window) and frames in between, played headless into the real scenes
// through the game's real bindings. Any crash, sanitizer report or broken assert is a
// fault; nothing else is checked.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "scenes/key_bindings.h"
#include "scenes/scenes.h"

namespace {

// The keys the game binds or reads, and some it leaves alone.
constexpr const char* kKeys[] = {"a",     "d",    "left", "right",  "j",          "left ctrl", "r",
                                 "escape", "return", "keypad enter", "space", "m", "p", "f11"};
constexpr ct::IVec2 kScreens[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080}, {480, 270}};
constexpr int kMostFrames = 900;  // 15 s of play per input at most

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  int next() { return at_ < size_ ? data_[at_++] : 0; }
  float fraction() { return float(next()) / 255.f; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  ct::SaveStore store(":memory:");
  ct::AdSettings ads;
  ads.latency = 0.2f;
  ads.length = 0.5f;
  ct::Engine engine(store, 1, ads);
  engine.log().setEcho(false);
  engine.bindings().setTable(ct::keyBindings());
  ct::registerScenes(engine.scenes());
  ct::IVec2 screen = kScreens[0];
  engine.input().setScreenSize(screen);
  engine.scenes().openNow(in.next() % 4);

  ct::Input& input = engine.input();
  auto at = [&] { return ct::Vec2{in.fraction() * float(screen.x), in.fraction() * float(screen.y)}; };
  int frames = 0;
  while (in.more() && frames < kMostFrames) {
    const int kind = in.next();
    switch (kind % 9) {
      case 0: {
        const char* key = kKeys[std::size_t(in.next()) % std::size(kKeys)];
        input.key(key, in.next() & 1);
        break;
      }
      case 1: {  // the mouse's left button
        auto phase = in.next() & 1 ? ct::PointerPhase::Down : ct::PointerPhase::Up;
        input.pointer(ct::Input::kMouse, phase, at());
        break;
      }
      case 2: {  // a finger of five
        int finger = 1 + in.next() % 5;
        auto phase = ct::PointerPhase(in.next() % 3);
        input.pointer(finger, phase, at());
        break;
      }
      case 3: {
        int pad = in.next() % 2;
        auto button = ct::PadInput(std::size_t(in.next()) % ct::kPadInputs);
        input.padButton(pad, button, in.next() & 1);
        break;
      }
      case 4: {
        int pad = in.next() % 2;
        auto axis = ct::PadAxis(in.next() % 4);
        input.padAxis(pad, axis, float(in.next() - 128) / 127.f);
        break;
      }
      case 5: input.padGone(in.next() % 2); break;
      case 6: engine.loseFocus(); break;
      case 7:
        screen = kScreens[std::size_t(in.next()) % std::size(kScreens)];
        input.setScreenSize(screen);
        break;
      default:  // time passes
        for (int n = 1 + in.next() % 30; n > 0 && frames < kMostFrames; --n, ++frames) engine.frame(1.f / 60);
        break;
    }
  }
  engine.frame(1.f / 60);
  return 0;
}
