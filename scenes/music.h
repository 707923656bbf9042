#pragma once
// The game's music: two loops of sections made by the synthesiser like the effects, one
// for the menus (the start menu, the shop, the inventory, the coin screen) and one for
// the battle, each half a minute or more. They are made off the first frame's way: on the worker's thread, or a slice a
// frame where there is no thread. The music starts once its loop is ready.

#include <functional>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/component.h"

namespace ct {
class Scene;
}

namespace ct::music {

enum class Loop { Menu, Battle };

// The recipe of a loop: "music.menu" or "music.battle".
SoundRecipe recipe(Loop loop);
// Its length in seconds: whole bars at its tempo.
float seconds(Loop loop);

// The loop once it is made, else null. The first ask starts making both (the menu's
// first); in a build without threads each ask makes a slice of the one asked for.
ClipRef ready(Loop loop);
// Waits until the loop is made, and returns it (tests and benchmarks).
ClipRef made(Loop loop);

// The phrase heard once when a battle is lost ("music.gameover"), made like the
// effects: after the first frame, or at its first play.
ClipRef sting();

// Plays the scene's loop as the game's music: the battle's while the battle is on (a
// test the scene gives), the menus' otherwise; once the battle is lost (another test)
// the sting in place of the battle's loop, then quiet. The change fades at the scene
// change or when the battle begins. While a video covers the game the music is down.
class MusicCue : public Component {
 public:
  std::function<bool()> battle;  // null: the menus' loop, always
  std::function<bool()> lost;    // null: never

 protected:
  void start() override { update(); }
  void update() override;

 private:
  bool stung_ = false;  // the sting has played for this loss
};

// Puts the cue on its own object at the root of `scene`.
MusicCue& cue(Scene& scene, std::function<bool()> battle = nullptr, std::function<bool()> lost = nullptr);

}  // namespace ct::music
