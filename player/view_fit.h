#pragma once
// On the street's camera, after CameraFollow: sizes the view by the screen's shape
// alone, never by where the character stands, so the battle never zooms. The one size
// for a shape is the closest that still shows, from wherever the camera can rest, the
// character at the street's far end and everyone who can attack it there: `farthest`
// beyond the camera and `reach` beyond that, on both sides. A view at least
// `baseHeight` tall on the widest screens. The pavement keeps its place on the screen,
// the sky grows with the view, and the spawn points stay just beyond its edges, so
// enemies always come in from outside: each steps in from its point until its
// pictures' front lies `entryGap` beyond the edge, so that it shows as it walks in,
// however little it reaches in front of itself. The player's bullets are caught just
// beyond the view's edges, so what the player cannot see it cannot shoot.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class Camera;
class CameraFollow;

class ViewFit : public Component {
 public:
  float baseHeight = 50;    // world units from the bottom to the top at the closest view
  float groundY = 10;       // the pavement, at the same height on the screen in every view
  float cameraY = 25;       // the camera's height in the closest view
  float farthest = 0;       // the most a resting camera stands from the character
  float reach = 28;         // world units the view shows beyond the character
  float spawnBeyond = 6;    // how far beyond the view's edges the spawn points lie
  float entryGap = 2.5f;    // between a new enemy and the view: what the view moves in a frame
  ObjectRef spawnRight;     // children of the camera
  ObjectRef spawnLeft;
  float catchBeyond = 1;    // the bullet catchers' middles beyond the view's edges
  ObjectRef catchRight;     // children of the camera
  ObjectRef catchLeft;
  ObjectRef sky;            // scaled with the view (none in the bare street)

  // The view's height for a screen of this width over height.
  float heightFor(float aspect) const;
  // The half width of this frame's view.
  float halfWidth() const { return halfWidth_; }
  // Moves a new enemy in from its spawn point, as far as `entryGap` from the view.
  void bringIn(Object& enemy) const;

 protected:
  void start() override;
  void update() override;

 private:
  Camera* camera_ = nullptr;
  CameraFollow* follow_ = nullptr;
  float halfWidth_ = 0;
};

}  // namespace ct
