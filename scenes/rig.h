#pragma once
// A person drawn as a small rig of parts: legs, torso, head and two arms, each part a
// sprite hanging from its joint, so clips can swing them. Used by the player's two
// characters and by every enemy.

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "scenes/street_art.h"

namespace ct::rig {

// The joints that clips and content reach by path below the rig's body object.
inline constexpr const char* kRig = "rig";
inline constexpr const char* kHips = "rig/hips";
inline constexpr const char* kTorso = "rig/hips/torso";
inline constexpr const char* kHead = "rig/hips/torso/head";
inline constexpr const char* kArmFront = "rig/hips/torso/armF";
inline constexpr const char* kForearmFront = "rig/hips/torso/armF/forearmF";
inline constexpr const char* kHandFront = "rig/hips/torso/armF/forearmF/hand";
inline constexpr const char* kArmBack = "rig/hips/torso/armB";
inline constexpr const char* kForearmBack = "rig/hips/torso/armB/forearmB";
inline constexpr const char* kThighFront = "rig/hips/thighF";
inline constexpr const char* kShinFront = "rig/hips/thighF/shinF";
inline constexpr const char* kThighBack = "rig/hips/thighB";
inline constexpr const char* kShinBack = "rig/hips/thighB/shinB";

// Height of the hips above the feet, and of the shoulders above the hips.
inline constexpr float kHipHeight = 7.4f;
inline constexpr float kShoulderHeight = 5.5f;

// The arms: joint to joint, the pictures a little longer to round each joint, and the
// shoulders either side of the torso's middle (facing right, in rig units). The front
// arm is raised so far and bent so far more at the elbow that it points level ahead.
inline constexpr float kUpperArm = 3.0f, kForearm = 3.0f;
inline constexpr Vec2 kUpperArmSize{1.4f, 3.2f}, kForearmSize{1.3f, 3.4f};
inline constexpr float kFrontShoulderX = 0.5f, kBackShoulderX = -0.6f;
inline constexpr float kArmRaise = 80.f, kElbowBend = 10.f;

// Builds the joints under `body` and, when drawn, their parts from the art folder (e.g.
// "people/man", "enemies/police_pistol") at sorting orders from `order` to `order` + 8.
// `facing` is +1 for art drawn facing right, -1 for art facing left; the front arm is
// held out that way, so the hand (and the weapon in it) sits where the picture shows it.
void build(Scene& s, Object& body, const std::string& folder, int order, int facing, float scale,
           street::Art art);

// Clips shared by every rig: standing, walking (with footfall events "leftaudio" and
// "rightaudio" when `footsteps`), and falling dead.
std::shared_ptr<const AnimClip> standClip(int facing);

// Where a shoulder is as seen from the front hand of a rig facing right: the hand's
// frame is the torso's moved along, not turned, since the arm points level ahead.
Vec2 shoulderFromHand(bool front);
std::shared_ptr<const AnimClip> walkClip(int facing, bool footsteps, float seconds);
std::shared_ptr<const AnimClip> fallClip(int facing, float seconds);

}  // namespace ct::rig
