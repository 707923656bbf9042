#include "platform/audio/audio.h"

#include <algorithm>
#include <mutex>

#include "platform/engine.h"

namespace ct {

bool NullAudioOutput::play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) {
  plays_.push_back({clip.name, volume, loop, voice});
  return true;
}

void NullAudioOutput::playMusic(int track, const AudioClip& loop, float level) {
  tracks_[std::size_t(track)] = {loop.name, level};
  musicPlays_.push_back(loop.name);
}

void NullAudioOutput::setMusicLevel(int track, float level) { tracks_[std::size_t(track)].level = level; }

void NullAudioOutput::stopMusic(int track) { tracks_[std::size_t(track)] = {}; }

void AudioClip::make() const {
  if (made()) return;
  std::call_once(making->once, [this] {
    // Every clip is made as a non-const object and shared as const: filling its samples
    // once, before anyone reads them, is the one change it sees.
    making->fill(const_cast<std::vector<float>&>(samples));
    making->done.store(true, std::memory_order_release);
  });
}

AudioSystem::AudioSystem() : output_(&silence_) {}

void AudioSystem::setOutput(AudioOutput* output) {
  AudioOutput* next = output ? output : &silence_;
  if (next == output_) return;
  for (int t = 0; t < AudioOutput::kMusicTracks; ++t) {
    MusicTrack& track = tracks_[std::size_t(t)];
    if (!track.loop) continue;
    output_->stopMusic(t);
    next->playMusic(t, *track.loop, track.sent);
  }
  output_ = next;
}

std::uint64_t AudioSystem::play(const AudioClip& clip, float volume, bool loop) {
  if (output_ != &silence_ && !clip.made()) {
    PhaseTimer making(phases_, Phase::Synthesis);
    clip.make();
  }
  // A clip heard before is counted without making a new key.
  const std::string_view name = clip.name;
  if (auto it = counts_.find(name); it != counts_.end())
    ++it->second;
  else
    counts_.emplace(name, 1);
  if (clip.ducksMusic) duckHeld_ = kDuckHold;
  std::uint64_t voice = nextVoice_++;
  return output_->play(clip, volume * effectsVolume_, loop, voice) ? voice : 0;
}

void AudioSystem::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.f, 1.f); }

void AudioSystem::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.f, 1.f);
  sendMusic();
}

void AudioSystem::playMusic(ClipRef loop) {
  if (loop == music()) return;
  if (!loop) {
    current_ = kNoTrack;  // every track fades out
    return;
  }
  // Back to a loop that is fading out: it comes back from where its fade has got to.
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    if (tracks_[t].loop == loop) {
      current_ = t;
      return;
    }
  }
  // Else on a free track, or in place of the quietest one fading out.
  std::size_t place = kNoTrack;
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    if (t == current_) continue;
    if (place == kNoTrack || !tracks_[t].loop || (tracks_[place].loop && tracks_[t].fade < tracks_[place].fade))
      place = t;
  }
  if (tracks_[place].loop) output_->stopMusic(int(place));
  tracks_[place] = {std::move(loop), 0.f, 0.f};
  output_->playMusic(int(place), *tracks_[place].loop, 0.f);
  current_ = place;
}

void AudioSystem::step(float seconds) {
  seconds = std::max(seconds, 0.f);
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    MusicTrack& track = tracks_[t];
    if (!track.loop) continue;
    const float towards = t == current_ ? 1.f : 0.f;
    const float by = seconds / kFadeSeconds;
    track.fade = towards > track.fade ? std::min(towards, track.fade + by) : std::max(towards, track.fade - by);
    if (track.fade == 0 && t != current_) {
      output_->stopMusic(int(t));
      track = {};
    }
  }
  // Down quickly under a shot, held while the shooting goes on, then up slowly. The dip
  // is as deep as the shots are loud: with the effects turned off nothing is ducked.
  if (duckHeld_ > 0) {
    const float floor = 1.f - (1.f - kDuckLevel) * effectsVolume_;
    duck_ = std::max(floor, duck_ - seconds * (1.f - kDuckLevel) / kDuckDown);
    duckHeld_ -= seconds;
  } else {
    duck_ = std::min(1.f, duck_ + seconds * (1.f - kDuckLevel) / kDuckUp);
  }
  sendMusic();
}

void AudioSystem::sendMusic() {
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    MusicTrack& track = tracks_[t];
    if (!track.loop) continue;
    // The fade is eased (smooth at both ends), so neither the start nor the end of a
    // change of loop is heard as a step.
    const float eased = track.fade * track.fade * (3.f - 2.f * track.fade);
    const float level = eased * duck_ * musicVolume_;
    if (level == track.sent) continue;
    track.sent = level;
    output_->setMusicLevel(int(t), level);
  }
}

float AudioSystem::vary() {
  variation_ ^= variation_ << 13;
  variation_ ^= variation_ >> 17;
  variation_ ^= variation_ << 5;
  return float(variation_) * (2.f / 4294967295.f) - 1.f;
}

int AudioSystem::count(std::string_view clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void AudioSource::playOneShot(const ClipRef& c) {
  if (c) engine().audio().play(*c, volume, false);
}

void AudioSource::playOneShot(const ClipTakes& takes) {
  if (takes.clips.empty()) return;
  AudioSystem& audio = engine().audio();
  const ClipRef& c = takes.clips[take_++ % takes.clips.size()];
  if (c) audio.play(*c, volume * (1.f + takes.spread * audio.vary()), false);
}

void AudioSource::play() {
  stop();
  if (!clip) return;
  voice_ = engine().audio().play(*clip, volume, loop);
  voiceLoops_ = loop;
}

void AudioSource::stop() {
  if (voice_) engine().audio().stop(voice_);
  voice_ = 0;
}

AudioSource::~AudioSource() {
  // A one-shot sound may ring on after its source is gone; a loop would never end.
  if (voice_ && voiceLoops_) stop();
}

void AudioSource::start() {
  if (playOnStart) play();
}

}  // namespace ct
