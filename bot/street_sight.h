#pragma once
// What the bots see of a battle: where the character stands and which way it faces, its
// health bar, and the enemies still standing around it.

namespace ct {

class Engine;

namespace eyes {

struct Battle {
  float x = 0;             // where the character stands
  bool facingLeft = false;
  float health = 0;        // as the bar shows it
  bool foe = false;        // an enemy standing near enough to be on the screen
  float foeX = 0;          // the nearest one
  int crowdLeft = 0, crowdRight = 0;  // enemies close enough to strike, on each side
};

// Looks at the street: the character, its bar, and every enemy still standing; false
// when the street holds no character.
bool look(Engine& engine, Battle& s);

// The side of the nearest standing enemy whose pictures show in the view, from where the
// character stands at x: -1 left, 1 right, 0 when none shows.
int nearestInView(Engine& engine, float x);

}  // namespace eyes
}  // namespace ct
