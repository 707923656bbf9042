#pragma once
// The mouse and the fingers of a touch screen, as the engine's pointers: the mouse is
// pointer 0 (left button only), each finger down is pointer 1 + the slot it took, so a
// player can hold walk and fire at once. Mouse events that SDL makes up from touches
// are ignored, so a touch counts once. Positions go to output pixels (on a high-DPI
// screen a window point is several pixels).

#include <SDL.h>

#include <array>

#include "platform/ui/input.h"

namespace ct {

class PointerFeed {
 public:
  static constexpr int kMaxFingers = 10;

  explicit PointerFeed(Input& input) : input_(input) {}
  // The window's size in points and its output in pixels.
  void setSizes(IVec2 points, IVec2 pixels);
  // Takes mouse and finger events; returns false for any other event.
  bool handle(const SDL_Event& e);

 private:
  struct Finger {
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    bool down = false;
  };
  void mouse(PointerPhase phase, int x, int y);
  void finger(const SDL_TouchFingerEvent& e);
  int slotOf(const SDL_TouchFingerEvent& e) const;

  Input& input_;
  Vec2 pixelsPerPoint_{1, 1};
  Vec2 pixels_{1280, 720};
  bool mouseDown_ = false;
  std::array<Finger, kMaxFingers> fingers_{};
};

}  // namespace ct
