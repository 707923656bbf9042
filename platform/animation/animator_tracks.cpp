/*
 * Connects the tracks of a clip to the scene. bindTrack() looks up a track's object and, for
 * colours and sprites, the component that shows them; applyTrack() then samples the keys at a
 * given time and writes the value there. The two share the TrackTarget, whose object handle
 * decides whether the track plays: checks made while binding, such as that keys and sprite names
 * exist, are relied on when applying and not repeated.
 */
#include "platform/animation/animator_tracks.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

bool isColor(AnimProperty p) {
  return p == AnimProperty::ColorR || p == AnimProperty::ColorG || p == AnimProperty::ColorB ||
         p == AnimProperty::Alpha;
}

// These values choose a name or a yes/no, so there is nothing between two keys to blend.
bool isStepped(AnimProperty p) { return p == AnimProperty::Sprite || p == AnimProperty::Active; }

// Linear between keys, held before the first and after the last; stepped properties
// keep the value of the last key reached.
float sample(const std::vector<Keyframe>& keys, float t, bool stepped) {
  // Finds the first key strictly later than t, so at a key's exact time that key is already
  // reached. Of two keys at one time the later one wins, which makes a jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
  // Needs at least one key; bindTrack() leaves tracks without keys unbound.
  if (next == keys.begin()) return keys.front().value;
  auto prev = next - 1;
  if (next == keys.end() || stepped) return prev->value;
  float span = next->time - prev->time;
  // Keys (1, 0) and (3, 10) at t = 1.5 give f = 0.25 and the value 2.5.
  float f = span > 0 ? (t - prev->time) / span : 1.f;
  return prev->value + (next->value - prev->value) * f;
}

// Alpha is the default case, so only colour properties may be passed.
float& channel(Color& c, AnimProperty p) {
  switch (p) {
    case AnimProperty::ColorR: return c.r;
    case AnimProperty::ColorG: return c.g;
    case AnimProperty::ColorB: return c.b;
    default: return c.a;
  }
}

void applyColor(AnimProperty p, const TrackTarget& target, float v) {
  if (auto* s = target.sprite.get()) {
    channel(s->color, p) = v;
  } else if (auto* i = target.image.get()) {
    channel(i->color, p) = v;
  } else if (auto* l = target.label.get()) {
    // A label's colour is changed on a copy and handed to setColor() only if it differs, so a held
    // key makes no call.
    Color c = l->color;
    channel(c, p) = v;
    if (c != l->color) l->setColor(c);
  }
}

void applySprite(const AnimTrack& track, const TrackTarget& target, float v) {
  // The value is rounded and then kept within the list: with 2 sprites, 1.6 rounds to 2 and
  // selects index 1. The list must not be empty, or the upper bound would be -1.
  long last = long(track.sprites.size()) - 1;
  const std::string& name = track.sprites[std::size_t(std::clamp(std::lround(v), 0L, last))];
  std::string* image = nullptr;
  if (auto* s = target.sprite.get())
    image = &s->image;
  else if (auto* i = target.image.get())
    image = &i->image;
  // Assigning only on a change keeps a held frame from touching the string at all.
  if (image && *image != name) *image = name;
}

std::string_view propertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::Sprite: return "Sprite";
    case AnimProperty::Active: return "Active";
    default: return isColor(p) ? "colour" : "transform";
  }
}

}  // namespace

// Each early return leaves target.object empty, which is what makes applyTrack() skip the track.
TrackTarget bindTrack(Object& root, const AnimTrack& track, std::string_view clip, Log& log) {
  TrackTarget target;
  Object* o = track.path.empty() ? &root : root.child(track.path);
  auto reject = [&](std::string_view why) {
    log.line("animation " + std::string(clip) + " on " + root.name() + ": " +
             std::string(propertyName(track.property)) + " track of '" + track.path + "' " +
             std::string(why) + "; it does not play");
  };
  if (!o) {
    reject("finds no object");
    return target;
  }
  if (track.keys.empty()) {
    reject("has no keys");
    return target;
  }
  // The binary search in sample() depends on this order.
  assert(std::is_sorted(track.keys.begin(), track.keys.end(),
                        [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }) &&
         "animation keys out of time order");
  // The first component found is used: sprite renderer, then image, then label. Labels are tried
  // for colours only, as they have no image name to set.
  if (isColor(track.property) || track.property == AnimProperty::Sprite) {
    target.sprite = o->get<SpriteRenderer>();
    if (!target.sprite) target.image = o->get<Image>();
    if (!target.sprite && !target.image && track.property != AnimProperty::Sprite)
      target.label = o->get<Label>();
    if (!target.sprite && !target.image && !target.label) {
      reject("finds nothing to colour or draw");
      return target;
    }
    if (track.property == AnimProperty::Sprite && track.sprites.empty()) {
      reject("has no sprites");
      return target;
    }
  }
  // Set last, after all the checks: a Sprite track without sprite names may already hold a
  // component handle, but must not play.
  target.object = o->ref();
  return target;
}

void applyTrack(const AnimTrack& track, const TrackTarget& target, float t) {
  Object* o = target.object.get();
  // Empty for a rejected track, and also once the object is gone.
  if (!o) return;
  const float v = sample(track.keys, t, isStepped(track.property));
  Transform& tr = o->transform;
  switch (track.property) {
    case AnimProperty::PositionX: tr.position.x = v; break;
    case AnimProperty::PositionY: tr.position.y = v; break;
    case AnimProperty::RotationZ: tr.euler.z = v; break;
    case AnimProperty::RotationY: tr.euler.y = v; break;
    case AnimProperty::ScaleX: tr.scale.x = v; break;
    case AnimProperty::ScaleY: tr.scale.y = v; break;
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::Alpha: applyColor(track.property, target, v); break;
    case AnimProperty::Sprite: applySprite(track, target, v); break;
    case AnimProperty::Active:
      // Calls setActive() only on a real change, comparing with the object's own flag and not its
      // parents'. Exactly 0.5 counts as shown.
      if (o->activeSelf() != (v >= 0.5f)) o->setActive(v >= 0.5f);
      break;
  }
}

}  // namespace ct
