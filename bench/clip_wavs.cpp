// Writes every sound the game makes as a WAV file, for bench/sound_mix.py to measure:
// each named clip as NAME.wav, the takes of each player's gun as gun.KEY.TAKE.wav, and the two
// music loops as music.menu.wav and music.battle.wav (44.1 kHz, 16-bit, mono).
//
//   crosstown_clip_wavs OUTDIR

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/audio/audio.h"
#include "scenes/music.h"
#include "scenes/sounds.h"
#include "scenes/street_tuning.h"

namespace {

void put(std::ofstream& f, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
}

bool writeWav(const std::string& path, const ct::AudioClip& clip) {
  clip.make();
  std::ofstream f(path, std::ios::binary);
  const auto data = std::uint32_t(clip.samples.size() * 2);
  f.write("RIFF", 4), put(f, 36 + data, 4), f.write("WAVEfmt ", 8);
  put(f, 16, 4), put(f, 1, 2), put(f, 1, 2), put(f, std::uint32_t(clip.rate), 4);
  put(f, std::uint32_t(clip.rate * 2), 4), put(f, 2, 2), put(f, 16, 2);
  f.write("data", 4), put(f, data, 4);
  for (float s : clip.samples) {
    const long v = std::lround(std::fmax(-1.f, std::fmin(1.f, s)) * 32767.f);
    put(f, std::uint32_t(std::uint16_t(std::int16_t(v))), 2);
  }
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crosstown_clip_wavs OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  for (const std::string& name : ct::sounds::names()) ok &= writeWav(dir + "/" + name + ".wav", *ct::sounds::get(name));
  for (std::size_t g = 0; g < ct::street::kGuns.size(); ++g) {
    const ct::ClipTakes takes = ct::sounds::gunShots(g);
    for (std::size_t t = 0; t < takes.clips.size(); ++t)
      ok &= writeWav(dir + "/gun." + std::string(ct::street::kGuns[g].key) + "." + std::to_string(t) + ".wav",
                     *takes.clips[t]);
  }
  ok &= writeWav(dir + "/music.menu.wav", *ct::music::made(ct::music::Loop::Menu));
  ok &= writeWav(dir + "/music.battle.wav", *ct::music::made(ct::music::Loop::Battle));
  if (!ok) std::fprintf(stderr, "crosstown_clip_wavs: could not write every file in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
