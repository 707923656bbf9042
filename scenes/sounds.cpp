#include "scenes/sounds.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/synth.h"
#include "scenes/street_tuning.h"

namespace ct::sounds {

namespace {

using L = SynthLayer;

SoundRecipe recipe(std::string name, float seconds, std::vector<SynthLayer> layers, float gain = 0.8f,
                   unsigned seed = 1) {
  return SoundRecipe{std::move(name), std::move(layers), seconds, gain, seed};
}

// A gunshot voiced for small speakers as much as for headphones: a short click band of
// noise high up, a thump well above the lowest bass with drive to give it harmonics, a
// crack of band-limited noise, and a filtered noise tail of `tail` seconds.
// `weight` 0 (pistol) to 1 (heavy) lowers and lengthens everything and makes it louder;
// `pitch` moves the thump and the noise bands with it. The player's fire ducks the music.
SoundRecipe shot(std::string name, float weight, float tail, float pitch, unsigned seed) {
  const float w = weight, p = pitch;
  SoundRecipe r = recipe(std::move(name), 0.09f + 0.05f * w + tail,
                {
                    // click band
                    L{Wave::Noise, 0, 0, 0, 0.0005f, 0.008f + 0.006f * w, 0.f, 0.f, 0.004f, 0.4f, 9000.f, 0, 0, 0,
                      2800.f * p},
                    // thump
                    L{Wave::Sine, (420.f - 120.f * w) * p, (180.f - 40.f * w) * p, 0, 0.001f, 0.04f + 0.04f * w, 0.f,
                      0.f, 0.03f, 0.6f - 0.2f * w, 0, 0, 0, 1.2f},
                    // crack
                    L{Wave::Noise, 0, 0, 0, 0.001f, 0.03f + 0.06f * w, 0.f, 0.f, 0.02f + 0.02f * w, 0.8f + 0.2f * w,
                      (5500.f - 2500.f * w) * p, 0, 0, 0, 450.f * p},
                    // tail
                    L{Wave::Noise, 0, 0, 0.01f, 0.01f, tail * 0.35f, 0.25f, 0.f, tail * 0.65f, 0.5f + 0.3f * w,
                      (1800.f - 600.f * w) * p, 0, 0, 0, 320.f},
                },
                0.66f + 0.34f * w, seed);
  r.ducksMusic = true;
  return r;
}

// The same from across the street: the click and the high crack lost on the way, a
// slap back off the buildings, quieter. It leaves the music alone.
SoundRecipe distantShot(std::string name, float weight, float pitch, unsigned seed) {
  const float w = weight, p = pitch;
  return recipe(std::move(name), 0.32f + 0.1f * w,
                {
                    L{Wave::Triangle, (380.f - 100.f * w) * p, (190.f - 30.f * w) * p, 0, 0.002f, 0.05f + 0.03f * w,
                      0.f, 0.f, 0.03f, 0.35f, 1200.f, 0, 0, 0.8f},
                    L{Wave::Noise, 0, 0, 0, 0.002f, 0.05f + 0.04f * w, 0.f, 0.f, 0.04f, 0.9f, 2400.f * p, 0, 0, 0,
                      380.f},
                    // the slap back, and the street's long tail
                    L{Wave::Noise, 0, 0, 0.07f, 0.004f, 0.05f, 0.f, 0.f, 0.05f, 0.35f, 1600.f * p, 0, 0, 0, 400.f},
                    L{Wave::Noise, 0, 0, 0.02f, 0.03f, 0.1f, 0.2f, 0.f, 0.12f + 0.1f * w, 0.3f, 1000.f, 0, 0, 0, 300.f},
                },
                0.6f + 0.1f * w, seed);
}

// How heavy a gun of the family sounds, 0 to 1.
float weightOf(street::GunFamily f) {
  switch (f) {
    case street::GunFamily::Pistol: return 0.2f;
    case street::GunFamily::Revolver: return 0.6f;
    case street::GunFamily::Smg: return 0.1f;
    case street::GunFamily::Shotgun: return 0.9f;
    case street::GunFamily::Rifle: return 0.5f;
    case street::GunFamily::Heavy: return 0.75f;
  }
  return 0.2f;
}

const char* familyName(street::GunFamily f) {
  switch (f) {
    case street::GunFamily::Pistol: return "pistol";
    case street::GunFamily::Revolver: return "revolver";
    case street::GunFamily::Smg: return "smg";
    case street::GunFamily::Shotgun: return "shotgun";
    case street::GunFamily::Rifle: return "rifle";
    case street::GunFamily::Heavy: return "heavy";
  }
  return "pistol";
}

// Each take a little higher or lower than the one before: several shots in a row never
// repeat a sample.
constexpr float kTakePitch[] = {1.f, 0.97f, 1.03f, 0.985f};
constexpr std::size_t kGunTakes = std::size(kTakePitch);
constexpr std::size_t kEnemyTakes = 3;
constexpr float kTakeSpread = 0.12f;  // about 1 dB either way

// A number from -1 to 1 that stays with the gun: its own shade of its family's voice.
float shadeOf(std::string_view key, unsigned salt) {
  std::uint32_t h = 2166136261u ^ salt;
  for (char c : key) h = (h ^ std::uint8_t(c)) * 16777619u;
  return float(h % 2001u) / 1000.f - 1.f;
}

// The gun's voice from its tuning row: its family's weight, a tail as long as its rate
// of fire leaves room for, and a pitch of its own; then the take's.
SoundRecipe gunShot(const street::GunTuning& g, std::size_t take, unsigned seed) {
  const float w = std::clamp(weightOf(g.family) + 0.08f * shadeOf(g.key, 1), 0.f, 1.f);
  const float tail = std::min(0.1f + 0.35f * w, 1.8f / g.shotsPerSecond);
  const float pitch = (1.f + 0.08f * shadeOf(g.key, 2)) * kTakePitch[take];
  return shot(std::string("audioshot.") + familyName(g.family), w, tail, pitch, seed);
}

std::string gunTakeKey(std::size_t gun, std::size_t take) {
  const street::GunTuning& g = street::kGuns[gun];
  return std::string("audioshot.") + familyName(g.family) + "." + std::string(g.key) + "." + std::to_string(take);
}

// A cry: a falling voiced tone with a rasp; `pitch` sets the voice.
SoundRecipe cry(std::string name, float pitch, float length, unsigned seed) {
  // The tone falls to 0.55 of its pitch: 190 to 104.5 for "deadsound.man".
  return recipe(std::move(name), length + 0.1f,
                {
                    L{Wave::Saw, pitch, pitch * 0.55f, 0, 0.03f, length * 0.3f, 0.6f, length * 0.3f, length * 0.3f,
                      0.45f, 1400.f, 6.f, 0.03f},
                    L{Wave::Noise, 0, 0, 0, 0.02f, length * 0.5f, 0.2f, 0.f, 0.1f, 0.12f, 2200.f},
                },
                0.7f, seed);
}

using Recipes = std::map<std::string, SoundRecipe, std::less<>>;

Recipes makeRecipes() {
  std::map<std::string, SoundRecipe, std::less<>> r;
  auto add = [&](SoundRecipe rec) {
    std::string key = rec.name;
    r.emplace(std::move(key), std::move(rec));
  };
  auto addTake = [&](std::string key, SoundRecipe rec) { r.emplace(std::move(key), std::move(rec)); };
  add(recipe("buttonsound", 0.06f, {L{Wave::Square, 1800, 1200, 0, 0.001f, 0.03f, 0, 0, 0.02f, 0.35f, 5000}}));
  add(recipe("buysound", 0.35f,
             {L{Wave::Triangle, 880, 880, 0, 0.005f, 0.1f, 0.3f, 0.05f, 0.1f, 0.5f},
              L{Wave::Triangle, 1320, 1320, 0.09f, 0.005f, 0.15f, 0.3f, 0.05f, 0.1f, 0.5f}}));
  add(recipe("wrongsound", 0.3f, {L{Wave::Square, 180, 140, 0, 0.005f, 0.25f, 0, 0, 0.04f, 0.45f, 1200}}, 0.37f));
  add(recipe("nobullet", 0.05f, {L{Wave::Noise, 0, 0, 0, 0.001f, 0.02f, 0, 0, 0.01f, 0.6f, 6000},
                                 L{Wave::Square, 2400, 2000, 0, 0.001f, 0.015f, 0, 0, 0.01f, 0.25f}}));
  for (std::size_t g = 0; g < street::kGuns.size(); ++g)
    for (std::size_t t = 0; t < kGunTakes; ++t)
      addTake(gunTakeKey(g, t), gunShot(street::kGuns[g], t, unsigned(1000 + g * 10 + t)));
  for (std::size_t t = 0; t < kEnemyTakes; ++t) {
    addTake("audioshot.enemy." + std::to_string(t),
            distantShot("audioshot.enemy", 0.3f, kTakePitch[t], unsigned(17 + 100 * t)));
    addTake("audioshot.enemy_heavy." + std::to_string(t),
            distantShot("audioshot.enemy_heavy", 0.8f, kTakePitch[t], unsigned(18 + 100 * t)));
  }
  add(recipe("audioshot.throw", 0.2f, {L{Wave::Noise, 0, 0, 0, 0.03f, 0.12f, 0, 0, 0.05f, 0.5f, 1800}}));
  // A metallic reload: two clacks and a slide.
  add(recipe("audioreloading", 0.5f,
             {L{Wave::Square, 900, 600, 0, 0.001f, 0.03f, 0, 0, 0.02f, 0.4f, 4000},
              L{Wave::Noise, 0, 0, 0.08f, 0.02f, 0.12f, 0, 0, 0.05f, 0.25f, 3000},
              L{Wave::Square, 1200, 700, 0.3f, 0.001f, 0.04f, 0, 0, 0.03f, 0.5f, 4500}},
             0.5f));
  add(recipe("leftsound", 0.09f, {L{Wave::Noise, 0, 0, 0, 0.003f, 0.05f, 0, 0, 0.03f, 0.3f, 500},
                                  L{Wave::Sine, 90, 60, 0, 0.002f, 0.05f, 0, 0, 0.02f, 0.3f}}));
  add(recipe("rightsound", 0.09f, {L{Wave::Noise, 0, 0, 0, 0.003f, 0.05f, 0, 0, 0.03f, 0.3f, 560},
                                   L{Wave::Sine, 100, 65, 0, 0.002f, 0.05f, 0, 0, 0.02f, 0.3f}},
             0.8f, 2));
  add(cry("deadsound.man", 190, 0.9f, 21));
  add(cry("deadsound.woman", 330, 0.9f, 22));
  const std::pair<const char*, float> voices[] = {
      {"hooligan_bat", 150}, {"police_baton", 130}, {"hooligan_pistol", 170},
      {"police_pistol", 140}, {"hooligan_knife", 185}, {"police_shotgun", 120},
      {"police_riot", 110}, {"police_swat", 100}, {"hooligan_boss", 85},
  };
  unsigned seed = 100;
  for (auto [look, pitch] : voices)
    for (int i = 0; i < 3; ++i)
      add(cry(std::string("deadsound.") + look + "." + std::to_string(i), pitch * (1.f + 0.12f * float(i)),
              0.45f + 0.15f * float(i), ++seed));
  // The train: a long low rumble with wheel beats and a two-tone horn.
  add(recipe("train", 9.f,
             {L{Wave::Noise, 0, 0, 0, 1.5f, 0.5f, 0.9f, 5.0f, 2.0f, 0.6f, 220},
              L{Wave::Saw, 55, 50, 0, 1.5f, 0.5f, 0.8f, 5.0f, 2.0f, 0.25f, 300, 2.2f, 0.08f},
              L{Wave::Saw, 311, 311, 0.6f, 0.05f, 0.2f, 0.8f, 0.9f, 0.2f, 0.22f, 1800},
              L{Wave::Saw, 370, 370, 0.6f, 0.05f, 0.2f, 0.8f, 0.9f, 0.2f, 0.18f, 1800}},
             0.8f, 31));
  return r;
}

const Recipes& recipes() {
  static const Recipes r = makeRecipes();
  return r;
}

}  // namespace

ClipRef get(std::string_view name) {
  static std::mutex mutex;
  const Recipes& recipes = sounds::recipes();
  static std::map<std::string, ClipRef, std::less<>> made;
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto r = recipes.find(name);
  assert(r != recipes.end() && "no recipe for this sound");
  // Made at first play or by the clip maker once the first frame is shown (synth.h).
  ClipRef clip = synthesizeLater(r != recipes.end() ? r->second : recipes.at("buttonsound"));
  made.emplace(std::string(name), clip);
  return clip;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [name, recipe] : recipes()) out.push_back(name);
  return out;
}

ClipTakes gunShots(std::size_t gun) {
  ClipTakes takes{{}, kTakeSpread};
  for (std::size_t t = 0; t < kGunTakes; ++t) takes.clips.push_back(get(gunTakeKey(gun, t)));
  return takes;
}

ClipTakes enemyShots(std::string_view weapon) {
  if (weapon == "knife") return {{get("audioshot.throw")}, kTakeSpread};
  const std::string name = weapon == "shotgun" || weapon == "rifle" ? "audioshot.enemy_heavy" : "audioshot.enemy";
  ClipTakes takes{{}, kTakeSpread};
  for (std::size_t t = 0; t < kEnemyTakes; ++t) takes.clips.push_back(get(name + "." + std::to_string(t)));
  return takes;
}

}  // namespace ct::sounds
