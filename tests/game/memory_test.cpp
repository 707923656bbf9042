// The game's memory stays level however often a player goes to the shop and home again:
// each way loads a scene, home in the background. Measured in the build a player gets;
// with AddressSanitizer the object pool steps aside, so there is nothing to see.
// CROSSTOWN_ROUND_TRIPS sets how many trips are measured (the soak run makes many).

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes/music.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool await(Street& s, int scene) {
  for (int i = 0; i < 120 && s.engine.scenes().currentNumber() != scene; ++i) s.frames(1);
  return s.engine.scenes().currentNumber() == scene;
}

// From the street's start menu to the shop, and home to the street loaded behind it.
void roundTrip(Street& s) {
  s.frames(2);
  ASSERT_TRUE(s.click("PausegoShop"));
  ASSERT_TRUE(await(s, 1));
  s.frames(30);
  ASSERT_TRUE(s.click("goHome"));
  ASSERT_TRUE(await(s, 0));
}

TEST(Memory, RoundTripsBetweenTheStreetAndTheShopAddNothingAfterWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build replaces the object pool";
#endif
  const char* asked = std::getenv("CROSSTOWN_ROUND_TRIPS");
  const int trips = asked ? std::atoi(asked) : 1000;
  Street s;
  for (int i = 0; i < 20; ++i) ASSERT_NO_FATAL_FAILURE(roundTrip(s));
  // The music's two loops are made once a run, in the background, and kept: part of the
  // warm-up, however quick the trips were.
  music::made(music::Loop::Menu);
  music::made(music::Loop::Battle);
  const long peak = peakKb(), resident = residentKb();
  for (int i = 0; i < trips; ++i) ASSERT_NO_FATAL_FAILURE(roundTrip(s)) << "trip " << i;
  std::printf("%d round trips: peak %ld -> %ld KB, resident %ld -> %ld KB\n", trips, peak, peakKb(), resident,
              residentKb());
  EXPECT_LE(peakKb() - peak, 1024) << "peak memory grew over " << trips << " round trips";
  EXPECT_LE(residentKb() - resident, 1024) << "resident memory grew over " << trips << " round trips";
}

}  // namespace
}  // namespace ct
