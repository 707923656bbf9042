#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>

namespace ct {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.89f;          // about -1 dB: loud, never clipping
constexpr float kEndFade = 0.003f;      // seconds; a tail cut by the clip's end never clicks

// A small deterministic generator, so one seed always gives the same noise.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x6d2b79f5u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) * (2.f / 4294967295.f) - 1.f;
  }

 private:
  std::uint32_t state_;
};

// Rounds off the steps of square and saw waves so high notes do not alias into hiss.
float polyBlep(float phase, float step) {
  if (phase < step) {
    float t = phase / step;
    return t + t - t * t - 1.f;
  }
  if (phase > 1.f - step) {
    float t = (phase - 1.f) / step;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

float oscillate(Wave wave, float phase, float step, Noise& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: {
      float v = phase < 0.5f ? 1.f : -1.f;
      float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
      return v + polyBlep(phase, step) - polyBlep(half, step);
    }
    case Wave::Saw: return 2.f * phase - 1.f - polyBlep(phase, step);
    case Wave::Triangle: return 4.f * std::fabs(phase - 0.5f) - 1.f;
    case Wave::Noise: return noise.next();
  }
  return 0.f;
}

// Attack to 1, decay to the sustain level, hold it, release to silence.
float envelope(const SynthLayer& l, float t) {
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.decay) return 1.f + (l.sustain - 1.f) * (t / l.decay);
  t -= l.decay;
  if (t < l.hold) return l.sustain;
  t -= l.hold;
  if (t < l.release) return l.sustain * (1.f - t / l.release);
  return 0.f;
}

// A second-order low- or high-pass (Butterworth response), set once per layer.
class Filter {
 public:
  enum Kind { Low, High };
  Filter(Kind kind, float cutoff) {
    if (cutoff <= 0 || cutoff >= 0.45f * kRate) return;
    float w = kTwoPi * cutoff / kRate;
    float alpha = std::sin(w) / (2.f * 0.7071f);
    float c = std::cos(w);
    float a0 = 1.f + alpha;
    const float side = kind == Low ? 1.f - c : 1.f + c;
    b0_ = side * 0.5f / a0;
    b1_ = (kind == Low ? side : -side) / a0;
    b2_ = b0_;
    a1_ = -2.f * c / a0;
    a2_ = (1.f - alpha) / a0;
    on_ = true;
  }
  float operator()(float x) {
    if (!on_) return x;
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  bool on_ = false;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A soft clip shaped like tanh (a Pade approximant), saturating at +-1 beyond +-3.
float softClip(float x) {
  x = std::clamp(x, -3.f, 3.f);
  return x * (27.f + x * x) / (27.f + 9.f * x * x);
}

float clampFreq(float f) { return std::clamp(f, 1.f, 0.45f * kRate); }

}  // namespace

// One layer being rendered: everything its samples need from one to the next, so that
// its rendering can stop after any sample and go on later (a loop made in slices).
class LayerVoice {
 public:
  // Into a clip of `size` samples, from the layer's start offset to the end of its
  // envelope or of the clip; in a loop (`wrap`) a tail that rings past the end goes on
  // from the start, as it would when the loop plays again.
  LayerVoice(const SynthLayer& raw, std::uint32_t seed, std::size_t size, bool wrap)
      : l_(raw), noise_(seed), lowpass_(Filter::Low, raw.lowpass), highpass_(Filter::High, raw.highpass) {
    l_.attack = std::max(l_.attack, 1.f / kRate);
    l_.decay = std::max(l_.decay, 1.f / kRate);
    l_.hold = std::max(l_.hold, 0.f);
    l_.release = std::max(l_.release, 1.f / kRate);
    const float life = l_.attack + l_.decay + l_.hold + l_.release;
    const auto first = std::size_t(std::max(0.f, std::round(l_.start * kRate)));
    const auto lifeSamples = std::size_t(std::ceil(life * kRate));
    if (size == 0 || (!wrap && first >= size)) return;
    count_ = wrap ? std::min(size, lifeSamples) : std::min(size - first, lifeSamples);
    at_ = first % size;

    const float f0 = clampFreq(l_.freq), f1 = clampFreq(l_.freqEnd);
    // The sweep is exponential: the same musical interval every second of the layer.
    sweep_ = std::pow(f1 / f0, 1.f / (life * kRate));
    freq_ = f0;
    drive_ = 1.f + 4.f * std::max(l_.drive, 0.f);
    driveNorm_ = 1.f / softClip(drive_);
    // The vibrato turns a unit phasor by a fixed angle each sample: no sine per sample.
    turnC_ = std::cos(kTwoPi * l_.vibratoHz / kRate);
    turnS_ = std::sin(kTwoPi * l_.vibratoHz / kRate);
  }

  std::size_t left() const { return count_ - i_; }

  // Adds up to `most` more samples of the layer into `out`.
  void render(std::vector<float>& out, std::size_t most) {
    const std::size_t end = i_ + std::min(most, left());
    for (; i_ < end; ++i_) {
      float f = freq_;
      if (l_.vibratoDepth > 0) {
        f *= 1.f + l_.vibratoDepth * vibS_;
        float c = vibC_ * turnC_ - vibS_ * turnS_;
        vibS_ = vibS_ * turnC_ + vibC_ * turnS_;
        vibC_ = c;
        if ((i_ & 1023) == 0) {  // rounding would slowly change its length
          float n = 1.f / std::sqrt(vibC_ * vibC_ + vibS_ * vibS_);
          vibC_ *= n, vibS_ *= n;
        }
      }
      float step = std::min(f / kRate, 0.5f);
      float v = oscillate(l_.wave, phase_, step, noise_);
      if (l_.drive > 0) v = softClip(v * drive_) * driveNorm_;
      v = highpass_(lowpass_(v));
      out[at_] += v * envelope(l_, float(i_) / kRate) * l_.gain;
      if (++at_ == out.size()) at_ = 0;
      phase_ += step;
      if (phase_ >= 1.f) phase_ -= 1.f;
      freq_ *= sweep_;
    }
  }

 private:
  SynthLayer l_;
  Noise noise_;
  Filter lowpass_, highpass_;
  std::size_t count_ = 0, i_ = 0, at_ = 0;
  float sweep_ = 1, freq_ = 1, drive_ = 1, driveNorm_ = 1;
  float turnC_ = 1, turnS_ = 0, vibC_ = 1, vibS_ = 0, phase_ = 0;
};

namespace {

std::uint32_t layerSeed(const SoundRecipe& recipe, std::size_t layer) {
  return recipe.seed * 2654435761u + std::uint32_t(layer);
}

// Scales the mix so that its peak is 0.89 x gain; a silent or broken mix becomes silence.
void normalise(std::vector<float>& s, float gain) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0 && std::isfinite(peak)) {
    const float scale = kPeak * std::clamp(gain, 0.f, 1.f) / peak;
    for (float& v : s) v *= scale;
  } else {
    std::fill(s.begin(), s.end(), 0.f);
  }
}

// A clip of the recipe's name and kind, with no samples yet.
std::shared_ptr<AudioClip> namedClip(const SoundRecipe& recipe) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = recipe.name;
  clip->rate = kRate;
  clip->ducksMusic = recipe.ducksMusic;
  return clip;
}

// The same, its samples silence of the recipe's length.
std::shared_ptr<AudioClip> emptyClip(const SoundRecipe& recipe) {
  auto clip = namedClip(recipe);
  clip->samples.assign(std::size_t(std::max(0.f, std::round(recipe.seconds * kRate))), 0.f);
  return clip;
}

// The recipe's samples, into `s`: every layer, the short fade at the end, the peak.
void render(const SoundRecipe& recipe, std::vector<float>& s) {
  s.assign(std::size_t(std::max(0.f, std::round(recipe.seconds * kRate))), 0.f);
  const std::size_t length = s.size();
  if (length == 0) return;

  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    LayerVoice voice(recipe.layers[i], layerSeed(recipe, i), length, false);
    voice.render(s, voice.left());
  }

  const std::size_t fade = std::min(length, std::size_t(kEndFade * kRate));
  for (std::size_t i = 0; i < fade; ++i) s[length - 1 - i] *= float(i) / float(fade);
  normalise(s, recipe.gain);
}

// The clips of synthesizeLater() that makeWaitingClip() has not made yet, oldest first.
struct Waiting {
  std::mutex mutex;
  std::deque<ClipRef> clips;
};
Waiting& waiting() {
  static Waiting w;
  return w;
}

}  // namespace

ClipRef synthesize(const SoundRecipe& recipe) {
  auto clip = namedClip(recipe);
  render(recipe, clip->samples);
  return clip;
}

ClipRef synthesizeLater(const SoundRecipe& recipe) {
  auto clip = namedClip(recipe);
  clip->making = std::make_shared<ClipMaking>();
  clip->making->fill = [recipe](std::vector<float>& s) { render(recipe, s); };
  Waiting& w = waiting();
  std::lock_guard lock(w.mutex);
  w.clips.push_back(clip);
  return clip;
}

bool makeWaitingClip(PhaseTimes* phases) {
  Waiting& w = waiting();
  ClipRef next;
  {
    std::lock_guard lock(w.mutex);
    if (w.clips.empty()) return false;
    next = std::move(w.clips.front());
    w.clips.pop_front();
  }
  if (!next->made()) {
    PhaseTimer making(phases, Phase::Synthesis);
    next->make();
  }
  return true;
}

std::size_t clipsWaiting() {
  Waiting& w = waiting();
  std::lock_guard lock(w.mutex);
  return w.clips.size();
}

LoopSynth::LoopSynth(SoundRecipe recipe) : recipe_(std::move(recipe)), clip_(emptyClip(recipe_)) {}

LoopSynth::~LoopSynth() = default;

bool LoopSynth::step(std::size_t budget) {
  std::vector<float>& s = clip_->samples;
  budget = std::max<std::size_t>(budget, 1);
  while (!done_ && budget > 0) {
    if (!voice_ && next_ < recipe_.layers.size()) {
      voice_ = std::make_unique<LayerVoice>(recipe_.layers[next_], layerSeed(recipe_, next_), s.size(), true);
      ++next_;
    }
    if (voice_) {
      const std::size_t n = std::min(budget, voice_->left());
      voice_->render(s, n);
      budget -= n;
      if (voice_->left() == 0) voice_.reset();
    }
    if (!voice_ && next_ == recipe_.layers.size()) {
      normalise(s, recipe_.gain);
      done_ = true;
    }
  }
  return done_;
}

ClipRef LoopSynth::clip() const { return done_ ? clip_ : nullptr; }

ClipRef synthesizeLoop(const SoundRecipe& recipe) {
  LoopSynth synth(recipe);
  while (!synth.step(std::size_t(-1))) {
  }
  return synth.clip();
}

}  // namespace ct
