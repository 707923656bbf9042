// The street's backdrop: the object that carries its scenery, and the evening that
// falls over a battle once it begins.

#include "scenes/build.h"
#include "scenes/street_art.h"
#include "scenes/street_parts.h"

namespace ct::street {

using namespace build;

// Ninety seconds from dusk to night, started by the "city" parameter. Night falls at
// 60 s, when the score turns to its night colour to stay readable.
Object& buildBackdrop(Scene& s, Object& camera, Art art) {
  Object& city = node(s, "City", nullptr);
  ClipBuilder evening("evening", 90.f, false);
  if (art == Art::Drawn) art::scenery(s, city, camera, evening);
  evening.event(60.f, "colorchange");
  ControllerBuilder c("city", {"city"});
  int day = c.state("day", ClipBuilder("day", 1.f, true).done());
  int night = c.state("evening", evening.done());
  c.when(day, night, {{"city", true}});
  animator(city, c.done());
  return city;
}

}  // namespace ct::street
