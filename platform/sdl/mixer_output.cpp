#include "platform/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

// Clips of a scene live as long as the scene; past this many, the ones not sounding are
// let go so that loading scene after scene does not pile them up.
constexpr std::size_t kMaxKeptClips = 512;
// The effects take their channels from this group; the music's channels are outside it.
constexpr int kEffectsGroup = 1;

int musicChannel(int track) { return MixerOutput::kChannels + track; }
int mixerVolume(float level) {
  return int(std::clamp(level, 0.f, 1.f) * MixerOutput::kHeadroom * MIX_MAX_VOLUME + 0.5f);
}
std::size_t nameHash(const AudioClip& clip) { return std::hash<std::string_view>{}(clip.name); }

void silentBecause(Log* log, const char* call) {
  report(log, sdlError(std::string("no sound (") + call + "), playing on silent"));
}

}  // namespace

MixerOutput::MixerOutput(Log* log) : log_(log) {
  std::string missing;
  mix_ = mixerLibrary(missing);
  if (!mix_) {
    report(log_, "no sound (" + missing + "), playing on silent");
    return;
  }
  quietAlsa();
  audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audioStarted_) {
    silentBecause(log_, "SDL_InitSubSystem");
    return;
  }
  if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    silentBecause(log_, "Mix_OpenAudio");
    return;
  }
  open_ = true;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (mix_->QuerySpec(&frequency, &format, &channels) == 0) {
    silentBecause(log_, "Mix_QuerySpec");
    mix_->CloseAudio();
    open_ = false;
    return;
  }
  rate_ = frequency;
  format_ = format;
  channels_ = channels;
  const int all = kChannels + kMusicTracks;
  if (mix_->AllocateChannels(all) != all) report(log_, sdlError("Mix_AllocateChannels"));
  mix_->GroupChannels(0, kChannels - 1, kEffectsGroup);
  if (format_ == AUDIO_S16SYS) {
    limiter_ = Limiter(1.f / kHeadroom, rate_);
    mix_->SetPostMix(&MixerOutput::limit, this);
  }
}

void MixerOutput::limit(void* self, std::uint8_t* stream, int bytes) {
  auto& out = *static_cast<MixerOutput*>(self);
  const auto frames = std::size_t(bytes) / (sizeof(std::int16_t) * std::size_t(out.channels_));
  out.limiter_.process(reinterpret_cast<std::int16_t*>(stream), frames, out.channels_);
}

MixerOutput::~MixerOutput() {
  if (open_) {
    mix_->SetPostMix(nullptr, nullptr);
    mix_->HaltChannel(-1);
    for (auto& [clip, c] : chunks_) mix_->FreeChunk(c.chunk);
    mix_->CloseAudio();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerOutput::play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) {
  if (!open_) return true;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return false;
  makeRoomFor(clip);
  int channel = mix_->GroupAvailable(kEffectsGroup);
  if (channel < 0) return false;
  mix_->Volume(channel, mixerVolume(volume));
  if (mix_->PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    report(log_, sdlError("Mix_PlayChannel " + clip.name));
    return false;
  }
  voices_[std::size_t(channel)] = voice;
  playingClip_[std::size_t(channel)] = nameHash(clip);
  return true;
}

void MixerOutput::makeRoomFor(const AudioClip& clip) {
  const std::size_t name = nameHash(clip);
  int copies = 0, oldest = -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    const auto c = std::size_t(ch);
    if (voices_[c] == 0 || playingClip_[c] != name || !mix_->Playing(ch)) continue;
    ++copies;
    if (oldest < 0 || voices_[c] < voices_[std::size_t(oldest)]) oldest = ch;
  }
  if (copies < kCopies) return;
  // Quickly, but not at once: a tail cut mid-wave clicks.
  mix_->FadeOutChannel(oldest, 15);
  voices_[std::size_t(oldest)] = 0;
}

void MixerOutput::stop(std::uint64_t voice) {
  if (!open_ || voice == 0) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (voices_[std::size_t(ch)] == voice) {
      mix_->HaltChannel(ch);
      voices_[std::size_t(ch)] = 0;
    }
  }
}

void MixerOutput::setMuted(bool muted) {
  muted_ = muted;
  if (open_) mix_->MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void MixerOutput::playMusic(int track, const AudioClip& loop, float level) {
  if (!open_ || track < 0 || track >= kMusicTracks) return;
  Mix_Chunk* chunk = chunkFor(loop);
  if (!chunk) return;
  mix_->Volume(musicChannel(track), mixerVolume(level));
  if (mix_->PlayChannel(musicChannel(track), chunk, -1) < 0) report(log_, sdlError("Mix_PlayChannel " + loop.name));
}

void MixerOutput::setMusicLevel(int track, float level) {
  if (open_ && track >= 0 && track < kMusicTracks) mix_->Volume(musicChannel(track), mixerVolume(level));
}

void MixerOutput::stopMusic(int track) {
  if (open_ && track >= 0 && track < kMusicTracks) mix_->HaltChannel(musicChannel(track));
}

int MixerOutput::playing() const { return open_ ? mix_->Playing(-1) : 0; }

Mix_Chunk* MixerOutput::chunkFor(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) {
    const Converted& c = it->second;
    // The map is keyed by address alone, so the sample pointer, count and rate must match too
    // before the kept chunk is reused.
    if (c.samples == clip.samples.data() && c.count == clip.samples.size() && c.rate == clip.rate) return c.chunk;
    // A new clip at the address of one that is gone: its sound goes too.
    for (int ch = 0; ch < kChannels + kMusicTracks; ++ch) {
      if (mix_->GetChunk(ch) == c.chunk) mix_->HaltChannel(ch);
    }
    mix_->FreeChunk(c.chunk);
    chunks_.erase(it);
  }
  if (clip.samples.empty() || clip.rate <= 0) return nullptr;
  if (chunks_.size() >= kMaxKeptClips) forgetUnplayed();
  Converted c{clip.samples.data(), clip.samples.size(), clip.rate, {}, nullptr};
  if (!convert(clip, c.bytes)) return nullptr;
  // The chunk points into c.bytes without copying them. Moving c into the map below keeps the
  // vector's buffer where it is, so the pointer stays good; resizing the bytes later would break
  // it.
  c.chunk = mix_->QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  if (!c.chunk) {
    report(log_, sdlError("Mix_QuickLoad_RAW " + clip.name));
    return nullptr;
  }
  return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
}

// Mono float samples at the clip's rate, to the device's format, channels and rate.
bool MixerOutput::convert(const AudioClip& clip, std::vector<std::uint8_t>& out) const {
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.rate, format_, Uint8(channels_), rate_);
  if (built < 0) {
    report(log_, sdlError("SDL_BuildAudioCVT " + clip.name));
    return false;
  }
  std::size_t bytes = clip.samples.size() * sizeof(float);
  // SDL converts in place, so the buffer needs room for the largest stage, not just the input.
  // 1000 samples at 22050 Hz take 4000 bytes, and become about 8000 as 16-bit stereo at 44100 Hz.
  out.resize(bytes * std::size_t(std::max(cvt.len_mult, 1)));
  std::memcpy(out.data(), clip.samples.data(), bytes);
  if (built == 0) return true;
  cvt.buf = out.data();
  cvt.len = int(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) {
    report(log_, sdlError("SDL_ConvertAudio " + clip.name));
    return false;
  }
  out.resize(std::size_t(cvt.len_cvt));
  return true;
}

void MixerOutput::forgetUnplayed() {
  std::erase_if(chunks_, [this](const auto& item) {
    const Mix_Chunk* chunk = item.second.chunk;
    for (int ch = 0; ch < kChannels + kMusicTracks; ++ch) {
      // Both tests are needed, since GetChunk still names the last chunk of a channel that has
      // finished. With 512 clips kept and 3 sounding, those 3 stay; if all are sounding, none goes
      // and the map grows past the limit.
      if (mix_->Playing(ch) && mix_->GetChunk(ch) == chunk) return false;
    }
    mix_->FreeChunk(item.second.chunk);
    return true;
  });
}

}  // namespace ct
