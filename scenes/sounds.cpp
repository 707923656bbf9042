#include "scenes/sounds.h"

#include <cassert>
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
// `weight` 0 (pistol) to 1 (heavy) lowers and lengthens everything and makes it louder.
// Gun fire ducks the music.
SoundRecipe shot(std::string name, float weight, float tail, unsigned seed) {
  const float w = weight;
  SoundRecipe r = recipe(std::move(name), 0.09f + 0.05f * w + tail,
                {
                    // click band
                    L{Wave::Noise, 0, 0, 0, 0.0005f, 0.008f + 0.006f * w, 0.f, 0.f, 0.004f, 0.4f, 9000.f, 0, 0, 0,
                      2800.f},
                    // thump
                    L{Wave::Sine, 420.f - 140.f * w, 170.f - 40.f * w, 0, 0.001f, 0.04f + 0.04f * w, 0.f, 0.f, 0.03f,
                      0.6f - 0.2f * w, 0, 0, 0, 1.2f},
                    // crack
                    L{Wave::Noise, 0, 0, 0, 0.001f, 0.03f + 0.04f * w, 0.f, 0.f, 0.02f + 0.02f * w, 0.8f + 0.2f * w,
                      5500.f - 2500.f * w, 0, 0, 0, 450.f},
                    // tail
                    L{Wave::Noise, 0, 0, 0.01f, 0.01f, tail * 0.35f, 0.25f, 0.f, tail * 0.65f, 0.5f + 0.3f * w,
                      1800.f - 600.f * w, 0, 0, 0, 320.f},
                },
                0.95f + 0.05f * w, seed);
  r.ducksMusic = true;
  return r;
}

// A cry: a falling voiced tone with a rasp; `pitch` sets the voice.
SoundRecipe cry(std::string name, float pitch, float length, unsigned seed) {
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
  add(recipe("buttonsound", 0.06f, {L{Wave::Square, 1800, 1200, 0, 0.001f, 0.03f, 0, 0, 0.02f, 0.35f, 5000}}));
  add(recipe("buysound", 0.35f,
             {L{Wave::Triangle, 880, 880, 0, 0.005f, 0.1f, 0.3f, 0.05f, 0.1f, 0.5f},
              L{Wave::Triangle, 1320, 1320, 0.09f, 0.005f, 0.15f, 0.3f, 0.05f, 0.1f, 0.5f}}));
  add(recipe("wrongsound", 0.3f, {L{Wave::Square, 180, 140, 0, 0.005f, 0.25f, 0, 0, 0.04f, 0.45f, 1200}}, 0.37f));
  add(recipe("nobullet", 0.05f, {L{Wave::Noise, 0, 0, 0, 0.001f, 0.02f, 0, 0, 0.01f, 0.6f, 6000},
                                 L{Wave::Square, 2400, 2000, 0, 0.001f, 0.015f, 0, 0, 0.01f, 0.25f}}));
  add(shot("audioshot.pistol", 0.2f, 0.12f, 11));
  add(shot("audioshot.revolver", 0.6f, 0.3f, 12));
  add(shot("audioshot.smg", 0.1f, 0.05f, 13));
  add(shot("audioshot.shotgun", 0.9f, 0.35f, 14));
  add(shot("audioshot.rifle", 0.5f, 0.18f, 15));
  add(shot("audioshot.heavy", 0.75f, 0.15f, 16));
  add(shot("audioshot.enemy", 0.3f, 0.12f, 17));
  add(shot("audioshot.enemy_heavy", 0.8f, 0.25f, 18));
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

ClipRef gunShot(std::size_t gun) {
  switch (street::kGuns[gun].family) {
    case street::GunFamily::Pistol: return get("audioshot.pistol");
    case street::GunFamily::Revolver: return get("audioshot.revolver");
    case street::GunFamily::Smg: return get("audioshot.smg");
    case street::GunFamily::Shotgun: return get("audioshot.shotgun");
    case street::GunFamily::Rifle: return get("audioshot.rifle");
    case street::GunFamily::Heavy: return get("audioshot.heavy");
  }
  return get("audioshot.pistol");
}

ClipRef enemyShot(std::string_view weapon) {
  if (weapon == "knife") return get("audioshot.throw");
  if (weapon == "shotgun" || weapon == "rifle") return get("audioshot.enemy_heavy");
  return get("audioshot.enemy");
}

}  // namespace ct::sounds
