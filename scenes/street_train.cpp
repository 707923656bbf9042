// The train that crosses the street on the viaduct, about 200 units long, with its own
// rumble and horn.

#include "enemies/train.h"
#include "platform/audio/audio.h"
#include "scenes/sounds.h"
#include "scenes/street_art.h"
#include "scenes/street_parts.h"
#include "scenes/street_tuning.h"

namespace ct::street {

const Template* buildTrain(Scene& s, Art art) {
  ClipRef rumble = sounds::get("train");
  return s.addTemplate("train", [&s, art, rumble](Object& root) {
    root.setTag("Train");
    if (art == Art::Drawn) art::train(s, root);
    auto& source = root.add<AudioSource>();
    source.clip = rumble;
    source.volume = 0.8f;
    root.add<Train>().speed = kTrainSpeed;
  });
}

}  // namespace ct::street
