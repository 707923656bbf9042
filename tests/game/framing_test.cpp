// What the street's view shows, on screens from 1:1 to 3:1: one size for the shape
// wherever the character walks, the character in view, every attacking enemy in view,
// and every enemy appearing outside the view to walk in. Drawn street, so the pictures
// are measured, not their colliders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "platform/render/render.h"
#include "player/camera_follow.h"
#include "player/screen_shake.h"
#include "street_world.h"

namespace ct::test {
namespace {

struct Box : WorldBox {
  bool inside(const Box& o) const {
    return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
  }
  bool apartFrom(const Box& o) const { return right <= o.left || left >= o.right; }
};

Box pictures(const Object& o) { return {picturesOf(o)}; }

class Framing {
 public:
  Framing(IVec2 screen, const char* name) : s(7, ":memory:", street::Art::Drawn), name_(name) {
    s.engine.input().setScreenSize(screen);
    s.startBattle();
    s.setKey("score", 30000);  // band 5: the whole crowd, from both spawn points
  }

  // Runs frames holding the key as asked (D walks right, A left, the space bar walks
  // right turning neither the character nor the camera), checking every frame.
  void walk(const char* key, int frames) {
    if (key) s.engine.input().key(key, true);
    for (int i = 0; i < frames; ++i) step();
    if (key) s.engine.input().key(key, false);
  }
  void stand(int frames) { walk(nullptr, frames); }
  // Walks until the character's x passes `x`.
  void walkTo(float x) {
    const float from = characterX();
    const int frames = int(std::abs(x - from) / street::kPlayerSpeed) + 2;
    walk(x > from ? "d" : "a", frames);
  }
  float characterX() { return s.find("/Men").transform.position.x; }

  int enemiesSeen() const { return int(seen_.size()); }
  int attacksSeen() const { return attacks_; }

  Street s;

 private:
  void step() {
    s.person().PlayerHP = 1e6f;  // the crowd may attack for as long as the test needs
    s.frames(1);
    const Object& camera = s.find("/Main Camera");
    const float height = camera.get<Camera>()->height;
    if (height_ == 0) height_ = height;
    const IVec2 screen = s.engine.input().screenSize();
    const float half = height / 2 * float(screen.x) / float(screen.y);
    const Vec3 c = camera.worldPosition();
    const Box view{{c.x - half, c.x + half, c.y - height / 2, c.y + height / 2}};
    const std::string where = std::string(name_) + " at x " + std::to_string(characterX()) + ", frame " +
                              std::to_string(s.engine.time().frameCount());

    EXPECT_EQ(height, height_) << "the view changed its size: " << where;
    const Box body = pictures(s.find("/Men"));
    EXPECT_TRUE(body.inside(view)) << "the character is out of view: " << where;
    for (const Object* root : s.scene().roots()) {
      if (!root->hasTag("Enemy") || root->markedForDestruction()) continue;
      const Box e = pictures(*root);
      // Out of view as it appears and as it first turns to the street.
      const auto [first, fresh] = seen_.emplace(root->creationIndex(), s.engine.time().frameCount());
      if (fresh || s.engine.time().frameCount() - first->second < 2) {
        EXPECT_TRUE(e.apartFrom(view)) << "an enemy appeared in view: " << where;
      }
      // Close by once it faces the street, so that it shows as soon as it walks.
      const float gap = std::max(e.left - view.right, view.left - e.right);
      if (s.engine.time().frameCount() == first->second + 1)
        EXPECT_LT(gap, 5) << "an enemy appeared far out: " << where;
      const Enemy& enemy = *root->get<Enemy>();
      if (!enemy.dead && enemy.enemy->get<Animator>()->getBool("isShooting")) {
        ++attacks_;
        EXPECT_TRUE(e.inside(view)) << "an enemy attacks from out of view: " << where;
      }
    }
  }

  const char* name_;
  std::map<std::uint64_t, std::uint64_t> seen_;  // enemies by the frame first seen
  int attacks_ = 0;
  float height_ = 0;
};

// Walks to both ends, from the start and from where the camera had settled looking
// the other way, and on the space bar facing the other way, holding at each end
// through a band-5 crowd.
TEST(Framing, OneViewForEachShapeShowsTheCharacterAndItsAttackers) {
  const struct {
    IVec2 screen;
    const char* name;
  } screens[] = {{{1080, 1080}, "1:1"}, {{1440, 1080}, "4:3"}, {{1920, 1080}, "16:9"},
                 {{2400, 1080}, "20:9"}, {{3240, 1080}, "3:1"}};
  for (const auto& sc : screens) {
    Framing f(sc.screen, sc.name);
    f.walkTo(Person::kLeftBound - 1);  // from the start, the camera still at its first place
    f.stand(400);
    f.walkTo(CameraFollow::kRightRest - 1);
    f.walk("a", 2);  // a look back: the camera settles left of the character
    f.stand(200);
    f.walkTo(Person::kRightBound + 1);
    f.stand(600);
    f.walkTo(CameraFollow::kLeftRest + 1);
    f.walk("d", 2);  // and the other way
    f.stand(200);
    f.walkTo(Person::kLeftBound - 1);
    f.stand(600);
    f.walkTo(CameraFollow::kRightRest - 20);
    f.walk("a", 2);  // facing left, the camera trailing on the left, to the end unturned
    f.walk("space", int((Person::kRightBound + 1 - f.characterX()) / street::kPlayerSpeed));
    f.stand(300);
    // A band-5 crowd: one enemy a second for a hundred seconds, most of them attacking.
    EXPECT_GT(f.enemiesSeen(), 90) << sc.name;
    EXPECT_GT(f.attacksSeen(), 50000) << sc.name;
    if (::testing::Test::HasFailure()) return;  // one aspect's story is enough to read
  }
}

// The street reaches past the view's bottom and sides on every shape, shaken or not:
// no end of the world shows below the road.
TEST(Framing, TheStreetFillsTheViewOnEveryShape) {
  for (IVec2 screen : {IVec2{1080, 1080}, IVec2{1920, 1080}, IVec2{3240, 1080}}) {
    Street s(7, ":memory:", street::Art::Drawn);
    s.engine.input().setScreenSize(screen);
    s.startBattle();
    s.frames(2);
    const Object& camera = s.find("/Main Camera");
    const float height = camera.get<Camera>()->height;
    const float shaken = ScreenShake::kBlowShare * height;
    const float half = height / 2 * float(screen.x) / float(screen.y);
    const Box street = pictures(s.find("/City/street"));
    for (float x : {CameraFollow::kLeftRest - CameraFollow::kLookAhead, CameraFollow::kRightRest + CameraFollow::kLookAhead}) {
      EXPECT_LE(street.bottom, camera.worldPosition().y - height / 2 - shaken) << screen.x << "x" << screen.y;
      EXPECT_LE(street.left, x - half - shaken) << screen.x << "x" << screen.y;
      EXPECT_GE(street.right, x + half + shaken) << screen.x << "x" << screen.y;
    }
  }
}

}  // namespace
}  // namespace ct::test
