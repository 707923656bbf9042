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

// A second-order low-pass (Butterworth response), set once per layer.
class LowPass {
 public:
  explicit LowPass(float cutoff) {
    if (cutoff <= 0 || cutoff >= 0.45f * kRate) return;
    float w = kTwoPi * cutoff / kRate;
    float alpha = std::sin(w) / (2.f * 0.7071f);
    float c = std::cos(w);
    float a0 = 1.f + alpha;
    b0_ = (1.f - c) * 0.5f / a0;
    b1_ = (1.f - c) / a0;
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

// Adds one layer into `out`, from its start offset to the end of its envelope or clip.
void renderLayer(const SynthLayer& raw, std::uint32_t seed, std::vector<float>& out) {
  SynthLayer l = raw;
  l.attack = std::max(l.attack, 1.f / kRate);
  l.decay = std::max(l.decay, 1.f / kRate);
  l.hold = std::max(l.hold, 0.f);
  l.release = std::max(l.release, 1.f / kRate);
  const float life = l.attack + l.decay + l.hold + l.release;
  const auto first = std::size_t(std::max(0.f, std::round(l.start * kRate)));
  const std::size_t count = std::min(out.size() - std::min(first, out.size()),
                                     std::size_t(std::ceil(life * kRate)));

  const float f0 = clampFreq(l.freq), f1 = clampFreq(l.freqEnd);
  // The sweep is exponential: the same musical interval every second of the layer.
  const float sweep = std::pow(f1 / f0, 1.f / (life * kRate));
  const float drive = 1.f + 4.f * std::max(l.drive, 0.f);
  const float driveNorm = 1.f / softClip(drive);
  // The vibrato turns a unit phasor by a fixed angle each sample: no sine per sample.
  const float turnC = std::cos(kTwoPi * l.vibratoHz / kRate);
  const float turnS = std::sin(kTwoPi * l.vibratoHz / kRate);
  float vibC = 1, vibS = 0;
  Noise noise(seed);
  LowPass lowpass(l.lowpass);
  float freq = f0, phase = 0;

  for (std::size_t i = 0; i < count; ++i) {
    float f = freq;
    if (l.vibratoDepth > 0) {
      f *= 1.f + l.vibratoDepth * vibS;
      float c = vibC * turnC - vibS * turnS;
      vibS = vibS * turnC + vibC * turnS;
      vibC = c;
      if ((i & 1023) == 0) {  // rounding would slowly change its length
        float n = 1.f / std::sqrt(vibC * vibC + vibS * vibS);
        vibC *= n, vibS *= n;
      }
    }
    float step = std::min(f / kRate, 0.5f);
    float v = oscillate(l.wave, phase, step, noise);
    if (l.drive > 0) v = softClip(v * drive) * driveNorm;
    v = lowpass(v);
    out[first + i] += v * envelope(l, float(i) / kRate) * l.gain;
    phase += step;
    if (phase >= 1.f) phase -= 1.f;
    freq *= sweep;
  }
}

// The recipe's samples, into `s`.
void render(const SoundRecipe& recipe, std::vector<float>& s) {
  const auto length = std::size_t(std::max(0.f, std::round(recipe.seconds * kRate)));
  s.assign(length, 0.f);
  if (length == 0) return;

  for (std::size_t i = 0; i < recipe.layers.size(); ++i)
    renderLayer(recipe.layers[i], recipe.seed * 2654435761u + std::uint32_t(i), s);

  const std::size_t fade = std::min(length, std::size_t(kEndFade * kRate));
  for (std::size_t i = 0; i < fade; ++i) s[length - 1 - i] *= float(i) / float(fade);

  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0 && std::isfinite(peak)) {
    const float scale = kPeak * std::clamp(recipe.gain, 0.f, 1.f) / peak;
    for (float& v : s) v *= scale;
  } else {
    std::fill(s.begin(), s.end(), 0.f);
  }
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
  auto clip = std::make_shared<AudioClip>();
  clip->name = recipe.name;
  clip->rate = kRate;
  render(recipe, clip->samples);
  return clip;
}

ClipRef synthesizeLater(const SoundRecipe& recipe) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = recipe.name;
  clip->rate = kRate;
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

}  // namespace ct
