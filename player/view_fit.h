#pragma once
// On the street's camera, after CameraFollow: sizes the view so that the character and
// everyone who can attack it stay on the screen, whatever the screen's shape. The view
// is at least `baseHeight` tall and shows at least `reach` beyond the character on both
// sides; where the camera rests near the ends of the street and the character walks on,
// it widens with the character's distance from the camera. The pavement keeps its place
// on the screen, the sky grows with the view, and the spawn points stay just beyond
// its edges, so enemies always come in from outside.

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
  float reach = 28;         // world units the view shows beside the character, both sides
  float spawnBeyond = 6;    // how far beyond the view's edges the spawn points lie
  ObjectRef spawnRight;     // children of the camera
  ObjectRef spawnLeft;
  ObjectRef sky;            // scaled with the view (none in the bare street)

  // The half width of the view that this frame's screen and character ask for.
  float halfWidth() const { return halfWidth_; }

 protected:
  void start() override;
  void update() override;

 private:
  Camera* camera_ = nullptr;
  CameraFollow* follow_ = nullptr;
  float halfWidth_ = 0;
};

}  // namespace ct
