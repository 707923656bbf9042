#include "platform/audio/audio.h"

#include <algorithm>
#include <mutex>

#include "platform/engine.h"

namespace ct {

bool NullAudioOutput::play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) {
  plays_.push_back({clip.name, volume, loop, voice});
  return true;
}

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
  std::uint64_t voice = nextVoice_++;
  return output_->play(clip, volume * effectsVolume_, loop, voice) ? voice : 0;
}

void AudioSystem::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.f, 1.f); }

int AudioSystem::count(std::string_view clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void AudioSource::playOneShot(const ClipRef& c) {
  if (c) engine().audio().play(*c, volume, false);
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
