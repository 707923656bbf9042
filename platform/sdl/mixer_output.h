#pragma once
// Sound through SDL_mixer. Each clip is converted once to the device's format and kept
// (by clip, until the clip itself is gone); a play takes a free channel of 64, enough for
// dozens of enemies at once, at its own volume. Without a sound device the game plays on
// silent: one line in the log, and every play is still counted by the engine. The music
// has channels of its own past those, one a track, where each loop repeats seamlessly.
// Every channel plays with headroom; the limiter at the end of the mix brings the sum
// back up and holds it under a ceiling below full scale. At most kCopies of one clip
// sound at once: another fades the oldest out.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/limiter.h"

struct Mix_Chunk;

namespace ct {

class Log;
struct MixerLibrary;

class MixerOutput final : public AudioOutput {
 public:
  static constexpr int kChannels = 64;
  static constexpr int kCopies = 3;
  // Every channel's level is this share of what it is asked for; the limiter's makeup
  // gives it back to a sound heard alone.
  static constexpr float kHeadroom = 0.4f;

  explicit MixerOutput(Log* log);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  bool play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) override;
  void stop(std::uint64_t voice) override;
  void setMuted(bool muted) override;
  bool muted() const override { return muted_; }
  void playMusic(int track, const AudioClip& loop, float level) override;
  void setMusicLevel(int track, float level) override;
  void stopMusic(int track) override;

  // True when no sound device could be opened.
  bool silent() const { return !open_; }
  // Channels sounding now, the music's among them.
  int playing() const;

 private:
  struct Converted {
    // What the clip looked like when converted: a clip made anew at the same address
    // is told apart by these.
    const float* samples;
    std::size_t count;
    int rate;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk;
  };
  Mix_Chunk* chunkFor(const AudioClip& clip);
  bool convert(const AudioClip& clip, std::vector<std::uint8_t>& out) const;
  void forgetUnplayed();
  // Fades out the oldest copy of `clip` sounding when there are kCopies of it.
  void makeRoomFor(const AudioClip& clip);
  static void limit(void* self, std::uint8_t* stream, int bytes);

  Log* log_;
  const MixerLibrary* mix_ = nullptr;  // null: SDL_mixer could not be loaded
  bool audioStarted_ = false;
  bool open_ = false;
  bool muted_ = false;
  int rate_ = 0, channels_ = 0;
  std::uint16_t format_ = 0;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::array<std::uint64_t, kChannels> voices_{};
  std::array<std::size_t, kChannels> playingClip_{};  // the hash of the clip's name on each channel
  Limiter limiter_{1.f / kHeadroom, 44100};  // used on the output's thread alone
};

}  // namespace ct
