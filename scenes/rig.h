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

// Builds the joints under `body` and, when drawn, their parts from the art folder (e.g.
// "people/man", "enemies/police_pistol") at sorting orders from `order` to `order` + 8.
// `facing` is +1 for art drawn facing right, -1 for art facing left; the front arm is
// held out that way, so the hand (and the weapon in it) sits where the picture shows it.
void build(Scene& s, Object& body, const std::string& folder, int order, int facing, float scale,
           street::Art art);

// Clips shared by every rig: standing, walking (with footfall events "leftaudio" and
// "rightaudio" when `footsteps`), and falling dead.
std::shared_ptr<const AnimClip> standClip(int facing);
std::shared_ptr<const AnimClip> walkClip(int facing, bool footsteps, float seconds);
std::shared_ptr<const AnimClip> fallClip(int facing, float seconds);

}  // namespace ct::rig
