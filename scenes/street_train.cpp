// The train that crosses the street on the viaduct: a locomotive and four cars, about
// 200 units long, with its own rumble and horn.

#include "enemies/train.h"
#include "platform/audio/audio.h"
#include "scenes/build.h"
#include "scenes/sounds.h"
#include "scenes/street_parts.h"
#include "scenes/street_tuning.h"

namespace ct::street {

const Template* buildTrain(Scene& s) {
  return s.addTemplate("train", [&s](Object& root) {
    root.setTag("Train");
    build::spriteNode(s, "loco", &root, "train/loco", {44, 11}, {0, 0, 0}, {0, 0}, kTrain);
    for (int i = 0; i < 4; ++i)
      build::spriteNode(s, "car" + std::to_string(i), &root, "train/car", {40, 11}, {44.5f + 40.5f * float(i), 0, 0},
                        {0, 0}, kTrain);
    auto& source = root.add<AudioSource>();
    source.clip = sounds::get("train");
    source.volume = 0.8f;
    root.add<Train>().speed = kTrainSpeed;
  });
}

}  // namespace ct::street
