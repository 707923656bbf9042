// How the character holds each gun: the pistols, the revolver and the SMGs held out in
// the front hand; the rifles, the shotguns and the heavy gun in both hands, their picture
// drawn back to the body with arms of its own, while the bullets leave from the same
// place inside the drawn gun. Drawn street: the bare one has no pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/rig.h"
#include "scenes/two_hands.h"
#include "street_world.h"

namespace ct::test {
namespace {

Vec3 worldAt(const Object& o, Vec3 local) { return o.worldMatrix().apply(local); }
float apart(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool within(Vec3 p, const WorldBox& b) { return p.x > b.left && p.x < b.right && p.y > b.bottom && p.y < b.top; }

TEST(TwoHands, EachGunIsHeldAsItsKindWantsAndItsBulletsLeaveFromInsideTheDrawnGun) {
  for (int gender : {0, 1})
    for (int g = 0; g < 14; ++g) {
      const street::GunTuning& tuning = street::kGuns[std::size_t(g)];
      const bool both = street::twoHandGrip(tuning.family).has_value();
      SCOPED_TRACE(std::string(tuning.key) + (gender ? ", the woman" : ", the man"));
      Street s(7, ":memory:", street::Art::Drawn);
      s.setKey(saved::gender, gender);
      s.setKey(tuning.key, 1);
      s.setKey(saved::gun, g);
      s.startBattle();
      s.frames(2);
      const std::string body = gender ? "/Women/Womenanim/" : "/Men/Menanim/";
      Object& gun = s.find(body + rig::kHandFront + "/" + std::string(tuning.key));
      ASSERT_TRUE(gun.activeInHierarchy());
      for (const char* arm : {rig::kArmFront, rig::kForearmFront, rig::kArmBack, rig::kForearmBack})
        EXPECT_EQ(Canvas::shown(s.find(body + arm).get<SpriteRenderer>()), !both) << "the rig's own " << arm;
      if (!both) continue;

      // The picture lies around the place the bullets leave from, and reaches back to
      // the body: its back end is behind the front shoulder's reach ahead of it.
      const Object& picture = *gun.child("picture");
      const WorldBox drawn = picturesOf(picture);
      const Vec3 muzzle = gun.child("BulletPos")->worldPosition();
      EXPECT_TRUE(within(muzzle, drawn)) << "the bullets leave from inside the drawn gun";
      const Vec3 shoulder = s.find(body + rig::kArmFront).worldPosition();
      EXPECT_LT(drawn.left - shoulder.x, 0.5f * (muzzle.x - shoulder.x)) << "drawn back towards the shoulder";

      // Each drawn arm starts at its shoulder, and its hand is on the gun; the trigger
      // hand on its grip, which the picture turns about in a reload.
      for (const bool front : {true, false}) {
        const std::string arm = front ? "armF" : "armB";
        const Object& upper = *gun.child(arm);
        const Object& fore = *upper.child(arm + "Fore");
        const Object& joint = s.find(body + (front ? rig::kArmFront : rig::kArmBack));
        EXPECT_LT(apart(upper.worldPosition(), joint.worldPosition()), 0.01f) << arm;
        const Vec3 hand = worldAt(fore, {0, -rig::kForearm, 0});
        EXPECT_TRUE(within(hand, drawn)) << arm << "'s hand on the gun";
        if (front) {
          EXPECT_LT(apart(hand, picture.worldPosition()), 0.01f) << "the trigger hand on the grip";
        }
      }
    }
}

}  // namespace
}  // namespace ct::test
