#include "scenes/rig.h"

#include <cmath>

#include "scenes/build.h"

namespace ct::rig {

using namespace build;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

void build(Scene& s, Object& body, const std::string& folder, int order, int facing, float scale,
           street::Art art) {
  Object& root = node(s, "rig", &body);
  root.transform.scale = {scale, scale, 1};
  Object& hips = node(s, "hips", &root, {0, kHipHeight, 0});
  auto part = [&](const char* name, Object& parent, const char* image, Vec2 size, Vec3 at, Vec2 pivot,
                  int o) -> Object& {
    if (art == street::Art::Bare) return node(s, name, &parent, at);
    return spriteNode(s, name, &parent, folder + "/" + image, size, at, pivot, order + o);
  };
  const Vec2 top{0.5f, 1.f}, bottom{0.5f, 0.f};
  // Each upper limb is drawn over the limb below it, so a knee or an elbow shows as the
  // rounded end of the thigh or upper arm, not as the round top of the part below.
  Object& thighB = part("thighB", hips, "thigh", {1.8f, 3.6f}, {-0.4f * float(facing), 0, 0}, top, 2);
  part("shinB", thighB, "shin", {1.7f, 3.8f}, {0, -3.4f, 0}, top, 1);
  Object& torso = part("torso", hips, "torso", {5, 6}, {0, -0.2f, 0}, bottom, 4);
  Object& armBack = part("armB", torso, "upper_arm", kUpperArmSize,
                         {kBackShoulderX * float(facing), kShoulderHeight, 0}, top, 1);
  part("forearmB", armBack, "forearm", kForearmSize, {0, -kUpperArm, 0}, top, 0);
  Object& thighF = part("thighF", hips, "thigh", {1.8f, 3.6f}, {0.4f * float(facing), 0, 0}, top, 3);
  part("shinF", thighF, "shin", {1.7f, 3.8f}, {0, -3.4f, 0}, top, 2);
  part("head", torso, "head", {3.2f, 3.6f}, {0.2f * float(facing), 5.8f, 0}, bottom, 5);
  // The front arm is held out level, the hand at its end ready for a weapon.
  Object& armF = part("armF", torso, "upper_arm", kUpperArmSize,
                      {kFrontShoulderX * float(facing), kShoulderHeight, 0}, top, 8);
  armF.transform.euler.z = kArmRaise * float(facing);
  Object& forearm = part("forearmF", armF, "forearm", kForearmSize, {0, -kUpperArm, 0}, top, 7);
  forearm.transform.euler.z = kElbowBend * float(facing);
  Object& hand = node(s, "hand", &forearm, {0, -kForearm, 0});
  hand.transform.euler.z = -(kArmRaise + kElbowBend) * float(facing);
}

Vec2 shoulderFromHand(bool front) {
  // Down the arm from the shoulder, a joint turned by `degrees` reaches `length` this far.
  auto reach = [](float length, float degrees) {
    const float r = degrees * kDegToRad;
    return Vec2{length * std::sin(r), -length * std::cos(r)};
  };
  const Vec2 upper = reach(kUpperArm, kArmRaise), lower = reach(kForearm, kArmRaise + kElbowBend);
  const float x = front ? kFrontShoulderX : kBackShoulderX;
  return {x - (kFrontShoulderX + upper.x + lower.x), -(upper.y + lower.y)};
}

std::shared_ptr<const AnimClip> standClip(int facing) {
  float f = float(facing);
  return ClipBuilder("stand", 2.4f, true)
      .key(kHips, AnimProperty::PositionY, {{0, kHipHeight}, {1.2f, kHipHeight + 0.12f}, {2.4f, kHipHeight}})
      .key(kArmBack, AnimProperty::RotationZ, {{0, 4 * f}, {1.2f, 8 * f}, {2.4f, 4 * f}})
      .key(kForearmBack, AnimProperty::RotationZ, {{0, 6 * f}})
      .key(kThighFront, AnimProperty::RotationZ, {{0, 0}})
      .key(kThighBack, AnimProperty::RotationZ, {{0, 0}})
      .key(kShinFront, AnimProperty::RotationZ, {{0, 0}})
      .key(kShinBack, AnimProperty::RotationZ, {{0, 0}})
      .key(kRig, AnimProperty::RotationZ, {{0, 0}})
      .done();
}

std::shared_ptr<const AnimClip> walkClip(int facing, bool footsteps, float seconds) {
  float f = float(facing), t = seconds;
  ClipBuilder c("walk", t, true);
  // Legs swing 26 degrees each way, the knee bends as the leg passes under the body,
  // the back arm swings against the front leg, its elbow bending as it comes forward,
  // the hips dip as each foot lands.
  c.key(kThighFront, AnimProperty::RotationZ, {{0, 26 * f}, {t / 2, -26 * f}, {t, 26 * f}})
      .key(kThighBack, AnimProperty::RotationZ, {{0, -26 * f}, {t / 2, 26 * f}, {t, -26 * f}})
      .key(kShinFront, AnimProperty::RotationZ, {{0, 0}, {t * 0.25f, 0}, {t * 0.75f, -40 * f}, {t, 0}})
      .key(kShinBack, AnimProperty::RotationZ, {{0, 0}, {t * 0.25f, -40 * f}, {t * 0.5f, 0}, {t, 0}})
      .key(kArmBack, AnimProperty::RotationZ, {{0, -34 * f}, {t / 2, 34 * f}, {t, -34 * f}})
      .key(kForearmBack, AnimProperty::RotationZ, {{0, 8 * f}, {t / 2, 34 * f}, {t, 8 * f}})
      .key(kHips, AnimProperty::PositionY,
           {{0, kHipHeight}, {t * 0.25f, kHipHeight - 0.3f}, {t * 0.5f, kHipHeight},
            {t * 0.75f, kHipHeight - 0.3f}, {t, kHipHeight}})
      .key(kRig, AnimProperty::RotationZ, {{0, 0}});
  if (footsteps) c.event(t * 0.25f, "leftaudio").event(t * 0.75f, "rightaudio");
  return c.done();
}

std::shared_ptr<const AnimClip> fallClip(int facing, float seconds) {
  float f = float(facing);
  const float t = seconds, buckled = t * 0.3f, down = t * 0.7f;
  // The knees give first and the body sinks onto them, then it topples backwards over
  // its heels, the legs half folded and the arms flung loose, and settles on its back.
  return ClipBuilder("dead", seconds, false)
      .key(kRig, AnimProperty::RotationZ, {{0, 0}, {buckled, 6 * f}, {down, 82 * f}, {t, 86 * f}})
      .key(kRig, AnimProperty::PositionY, {{0, 0}, {buckled, -1.2f}, {down, 1.2f}, {t, 1.4f}})
      .key(kHips, AnimProperty::PositionY, {{0, kHipHeight}, {buckled, kHipHeight - 2.2f}, {down, kHipHeight - 1.f}})
      .key(kThighFront, AnimProperty::RotationZ, {{0, 0}, {buckled, 55 * f}, {down, 30 * f}})
      .key(kShinFront, AnimProperty::RotationZ, {{0, 0}, {buckled, -95 * f}, {down, -50 * f}})
      .key(kThighBack, AnimProperty::RotationZ, {{0, 0}, {buckled, 40 * f}, {down, 15 * f}})
      .key(kShinBack, AnimProperty::RotationZ, {{0, 0}, {buckled, -80 * f}, {down, -35 * f}})
      .key(kArmBack, AnimProperty::RotationZ, {{0, 0}, {buckled, 40 * f}, {down, 130 * f}})
      .key(kForearmBack, AnimProperty::RotationZ, {{0, 6 * f}, {down, 40 * f}})
      .done();
}

}  // namespace ct::rig
