#include "scenes/two_hands.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render.h"
#include "scenes/build.h"
#include "scenes/rig.h"

namespace ct::street {

namespace {

using namespace build;

constexpr float kRadToDeg = 180.f / 3.14159265358979f;

// The back end of the picture in the gun's frame: the gun sits at the front hand, which
// is as far ahead of the body's middle as the front shoulder is behind the hand.
float backInGun(const TwoHandGrip& grip) {
  return grip.back - (rig::kFrontShoulderX - rig::shoulderFromHand(true).x);
}

Vec2 onPicture(const TwoHandGrip& grip, Vec2 share, Vec2 size) {
  // The picture's bottom edge stays where the one held out in one hand has it, a quarter
  // of its height below the hand, so the bullets still leave along its barrel.
  return {backInGun(grip) + share.x * size.x, (share.y - 0.25f) * size.y};
}

float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }

// An arm from `shoulder` to `hand`, its elbow bent downwards; the pictures hang from
// their joints pointing down, so each is turned from straight down to its bone.
void arm(Scene& s, Object& gun, const std::string& name, Vec2 shoulder, Vec2 hand, const std::string& folder,
         int order) {
  const Vec2 to = hand - shoulder;
  const float reach = rig::kUpperArm + rig::kForearm;
  const float d = std::clamp(std::hypot(to.x, to.y), 0.01f, reach * 0.999f);
  const float a = rig::kUpperArm, b = rig::kForearm;
  const float opening = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.f, 1.f)) * kRadToDeg;
  const float upper = angleOf(to) - opening;
  const float rad = upper / kRadToDeg;
  const Vec2 elbow = shoulder + Vec2{std::cos(rad), std::sin(rad)} * a;
  const float lower = angleOf(hand - elbow);
  const Vec2 top{0.5f, 1.f};
  Object& u = spriteNode(s, name, &gun, folder + "/upper_arm", rig::kUpperArmSize, {shoulder.x, shoulder.y, 0}, top,
                         order + 1);
  u.transform.euler.z = upper + 90;
  Object& f = spriteNode(s, name + "Fore", &u, folder + "/forearm", rig::kForearmSize, {0, -a, 0}, top, order);
  f.transform.euler.z = lower - upper;
}

}  // namespace

std::optional<TwoHandGrip> twoHandGrip(GunFamily family) {
  switch (family) {
    case GunFamily::Rifle: return TwoHandGrip{1.0f, {0.43f, 0.42f}, {0.72f, 0.5f}};
    case GunFamily::Shotgun: return TwoHandGrip{1.0f, {0.33f, 0.45f}, {0.66f, 0.5f}};
    case GunFamily::Heavy: return TwoHandGrip{0.3f, {0.25f, 0.4f}, {0.45f, 0.97f}};
    default: return std::nullopt;
  }
}

Object& holdInBothHands(Scene& s, Object& gun, const TwoHandGrip& grip, const std::string& image, Vec2 size,
                        int order, const std::string& folder, int rigOrder) {
  const Vec2 trigger = onPicture(grip, grip.trigger, size), support = onPicture(grip, grip.support, size);
  Object& picture = spriteNode(s, "picture", &gun, image, size, {trigger.x, trigger.y, 0}, grip.trigger, order);
  // The near arm in front of the body, the far one behind it, as the rig draws its own.
  arm(s, gun, "armF", rig::shoulderFromHand(true), trigger, folder, rigOrder + 7);
  arm(s, gun, "armB", rig::shoulderFromHand(false), support, folder, rigOrder + 0);
  return picture;
}

void RigArmsAside::update() {
  const bool held = std::any_of(guns.begin(), guns.end(), [](const ObjectRef& g) {
    const Object* o = g.get();
    return o && o->activeInHierarchy();
  });
  for (const Ref<SpriteRenderer>& a : arms)
    if (SpriteRenderer* sprite = a.get()) sprite->setEnabled(!held);
}

Vec2 heldMuzzle(const TwoHandGrip& grip, Vec2 size) { return onPicture(grip, {1, 0.6f}, size); }

}  // namespace ct::street
