#pragma once
// Sound: clips (sample buffers), sources on objects that play them with a volume, and
// the output behind an interface: SDL_mixer in the game, a recording null output in
// tests and headless runs. Every play is counted by clip name for scripts and reports.

#include <cstdint>
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <version>
#if defined(__cpp_lib_memory_resource) || !__has_include(<experimental/memory_resource>)
#include <memory_resource>
#define CROSSTOWN_COUNTS_ARENA 1
#endif
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/phase_times.h"

namespace ct {

// A clip's samples made on first need rather than with the clip (see synthesizeLater):
// `fill` runs once, on whichever thread needs them first; the others wait for it.
struct ClipMaking {
  std::function<void(std::vector<float>&)> fill;
  std::once_flag once;
  std::atomic<bool> done{false};
};

// Mono 32-bit float samples at `rate` Hz, between -1 and 1.
struct AudioClip {
  std::string name;
  std::vector<float> samples;  // of a clip made later: empty until make()
  int rate = 44100;
  bool ducksMusic = false;  // gun fire: the music dips under it and comes back
  std::shared_ptr<ClipMaking> making;  // null: the samples are there
  float seconds() const { return rate ? float(samples.size()) / float(rate) : 0.f; }
  // Whoever reads the samples makes sure of them first: a clip made later makes them
  // now, or waits while another thread does. Thread-safe.
  void make() const;
  bool made() const { return !making || making->done.load(std::memory_order_acquire); }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// Takes of one sound, each a little different (a gun's shots): a source plays them in
// turn, each at a level varied by up to `spread` (a share) either way, so that no two
// shots in a row are the same sample. They share a name and are counted as one clip.
struct ClipTakes {
  std::vector<ClipRef> clips;
  float spread = 0;
};

// Where sound goes. `voice` names the playing sound so that a looping one can be
// stopped; play returns false when the output could not play it (no free channel).
// The clip's samples are made (AudioClip::make) before it is handed to play.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) = 0;
  virtual void stop(std::uint64_t voice) = 0;
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;

  // The music plays on tracks of its own beside the effects: a loop on a track repeats
  // with no gap until it is stopped, at a level (0 to 1) that the audio system sets
  // every frame it changes (fades, ducking, the music volume). Muting mutes it too.
  static constexpr int kMusicTracks = 2;
  virtual void playMusic(int track, const AudioClip& loop, float level) = 0;
  virtual void setMusicLevel(int track, float level) = 0;
  virtual void stopMusic(int track) = 0;
};

// Plays nothing; remembers every play and every voice stopped.
class NullAudioOutput final : public AudioOutput {
 public:
  bool play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) override;
  void stop(std::uint64_t voice) override { stopped_.push_back(voice); }
  void setMuted(bool m) override { muted_ = m; }
  bool muted() const override { return muted_; }
  struct Play {
    std::string clip;
    float volume;
    bool loop;
    std::uint64_t voice;
  };
  void playMusic(int track, const AudioClip& loop, float level) override;
  void setMusicLevel(int track, float level) override;
  void stopMusic(int track) override;
  const std::vector<Play>& plays() const { return plays_; }
  const std::vector<std::uint64_t>& stopped() const { return stopped_; }
  // What each music track would sound: its loop ("" when none) and level, the level
  // heard (nothing while muted).
  struct Track {
    std::string loop;
    float level = 0;
  };
  const Track& track(int t) const { return tracks_[std::size_t(t)]; }
  float heard(int t) const { return muted_ ? 0.f : tracks_[std::size_t(t)].level; }
  // The loops begun on any track, in order.
  const std::vector<std::string>& musicPlays() const { return musicPlays_; }

 private:
  std::vector<Play> plays_;
  std::vector<std::uint64_t> stopped_;
  std::array<Track, kMusicTracks> tracks_;
  std::vector<std::string> musicPlays_;
  bool muted_ = false;
};

// The engine's sound service: counts plays and passes them to the output. Until an
// output is set it plays into silence, keeping nothing but the counts, so a long
// headless run neither grows nor allocates.
class AudioSystem {
 public:
  AudioSystem();
  // The music goes over to the new output as it stands.
  void setOutput(AudioOutput* output);
  AudioOutput& output() { return *output_; }
  // No output is set: whatever plays goes into silence (headless runs, before the mixer opens).
  bool silent() const { return output_ == &silence_; }
  // Counts the play and passes it on; the voice to stop it by, or 0 when the output
  // could not play it. A clip heard for the first time is made now unless it plays
  // into silence, which needs no samples (a headless run makes none).
  std::uint64_t play(const AudioClip& clip, float volume, bool loop);
  void stop(std::uint64_t voice) { output_->stop(voice); }
  // Every sound effect plays at its own volume times this, 0 (silent) to 1 (as made):
  // the player's effects volume.
  void setEffectsVolume(float volume);
  // Where the making of clips at their first play is timed (null: not timed).
  void setPhases(PhaseTimes* phases) { phases_ = phases; }
  float effectsVolume() const { return effectsVolume_; }

  // The music: one loop at a time. A new loop fades in as the one before fades out
  // (about half a second); the same loop again plays on undisturbed; null fades the
  // music out. Gun fire (a clip that ducks the music) dips it, and it comes back
  // smoothly once the shooting stops.
  void playMusic(ClipRef loop);
  ClipRef music() const { return current_ == kNoTrack ? nullptr : tracks_[current_].loop; }
  // The player's music volume, 0 (silent) to 1 (as made).
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  // Moves the fades and the ducking on by `seconds` of real time: once a frame.
  void step(float seconds);
  // How far gun fire holds the music down now: 1 not at all, down to kDuckLevel.
  float duck() const { return duck_; }
  static constexpr float kFadeSeconds = 0.5f;    // a change of loop
  static constexpr float kDuckLevel = 0.4f;      // under fire: about 8 dB down
  static constexpr float kDuckDown = 0.05f;      // seconds to dip when a shot is heard
  static constexpr float kDuckHold = 0.25f;      // stays down this long after the last shot
  static constexpr float kDuckUp = 0.8f;         // seconds to come back up
  // A draw from -1 to 1 for the variation of sounds: a stream of its own, so that what
  // is heard never changes the game's draws.
  float vary();
  // Times each clip was played since the run began.
  int count(std::string_view clip) const;
#ifdef CROSSTOWN_COUNTS_ARENA
  using Counts = std::pmr::map<std::pmr::string, int, std::less<>>;
#else
  using Counts = std::map<std::string, int, std::less<>>;  // the web build's library has no arenas
#endif
  const Counts& counts() const { return counts_; }

 private:
  class Silence final : public AudioOutput {
   public:
    bool play(const AudioClip&, float, bool, std::uint64_t) override { return true; }
    void stop(std::uint64_t) override {}
    void playMusic(int, const AudioClip&, float) override {}
    void setMusicLevel(int, float) override {}
    void stopMusic(int) override {}
    void setMuted(bool m) override { muted_ = m; }
    bool muted() const override { return muted_; }

   private:
    bool muted_ = false;
  };
  Silence silence_;
  AudioOutput* output_;
  // The counts only grow, a key for each clip heard: the keys live in memory taken with
  // the audio system, so a clip heard for the first time late in a battle (the first of
  // a kind of enemy to fall) asks nothing of the heap.
#ifdef CROSSTOWN_COUNTS_ARENA
  std::array<std::byte, 16384> countsMemory_;
  std::pmr::monotonic_buffer_resource countsArena_{countsMemory_.data(), countsMemory_.size()};
  Counts counts_{&countsArena_};
#else
  Counts counts_;
#endif
  PhaseTimes* phases_ = nullptr;
  std::uint64_t nextVoice_ = 1;
  std::uint32_t variation_ = 0x9e3779b9u;
  float effectsVolume_ = 1.f;

  struct MusicTrack {
    ClipRef loop;
    float fade = 0;   // 0 silent to 1 full, moving towards 1 on the current track, else 0
    float sent = -1;  // the level the output last had
  };
  void sendMusic();
  std::array<MusicTrack, AudioOutput::kMusicTracks> tracks_;
  static constexpr std::size_t kNoTrack = AudioOutput::kMusicTracks;
  std::size_t current_ = kNoTrack;  // the track fading in or playing; the others fade out
  float musicVolume_ = 1.f;
  float duck_ = 1.f;
  float duckHeld_ = 0;  // seconds the dip still holds
};

// An audio source on an object: its own clip, a volume, and one-shot plays of any clip.
class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1.f;
  bool loop = false;
  bool playOnStart = false;

  // Plays `c` once at this source's volume.
  void playOneShot(const ClipRef& c);
  // Plays the next of `takes` once, at this source's volume varied by their spread.
  void playOneShot(const ClipTakes& takes);
  // Plays the source's own clip (looping if `loop`), stopping its previous play.
  void play();
  void stop();
  // A looping play stops with its source; a one-shot rings on.
  ~AudioSource() override;

 protected:
  void start() override;

 private:
  std::uint64_t voice_ = 0;
  bool voiceLoops_ = false;
  std::size_t take_ = 0;
};

}  // namespace ct
