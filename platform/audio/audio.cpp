#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/render/render.h"

namespace ct {

PanGains equalPower(float pan) {
  const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.78539816f;  // 0 to a quarter turn
  return {std::cos(angle), std::sin(angle)};
}

bool NullAudioOutput::play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice, float pan) {
  plays_.push_back({clip.name, volume, loop, voice, pan});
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

std::uint64_t AudioSystem::play(const AudioClip& clip, float volume, bool loop, float pan) {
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
  return output_->play(clip, volume * effectsVolume_, loop, voice, pan) ? voice : 0;
}

void AudioSystem::playTake(const ClipTakes& takes, std::size_t& turn, float volume, float pan) {
  if (takes.clips.empty()) return;
  const ClipRef& c = takes.clips[turn++ % takes.clips.size()];
  if (c) play(*c, volume * (1.f + takes.spread * vary()), false, pan);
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
  const float fade = loop->playsOnce ? 1.f : 0.f;
  loop->make();
  tracks_[place] = {std::move(loop), fade, 0.f};
  output_->playMusic(int(place), *tracks_[place].loop, 0.f);
  if (fade > 0) sendMusic();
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
  const float hushStep = seconds * (1.f - kHushLevel) / kHushSeconds;
  hush_ = hushed_ ? std::max(kHushLevel, hush_ - hushStep) : std::min(1.f, hush_ + hushStep);
  sendMusic();
}

void AudioSystem::sendMusic() {
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    MusicTrack& track = tracks_[t];
    if (!track.loop) continue;
    // The fade is eased (smooth at both ends), so neither the start nor the end of a
    // change of loop is heard as a step.
    const float eased = track.fade * track.fade * (3.f - 2.f * track.fade);
    const float level = eased * duck_ * hush_ * musicVolume_;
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

float screenSide(const Object& o) {
  const Camera* camera = o.scene().camera();
  const IVec2 screen = o.scene().engine().input().screenSize();
  if (!camera || camera->height <= 0 || screen.x <= 0 || screen.y <= 0) return 0;
  const float halfWidth = 0.5f * camera->height * float(screen.x) / float(screen.y);
  return std::clamp((o.worldPosition().x - camera->object().worldPosition().x) / halfWidth, -1.f, 1.f);
}

float AudioSource::pan() const { return placement > 0 ? placement * screenSide(object()) : 0.f; }

void AudioSource::playOneShot(const ClipRef& c) {
  if (c) engine().audio().play(*c, volume, false, pan());
}

void AudioSource::playOneShot(const ClipTakes& takes) { engine().audio().playTake(takes, take_, volume, pan()); }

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
