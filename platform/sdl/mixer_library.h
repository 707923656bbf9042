#pragma once
// SDL_mixer, loaded when the game first opens its sound rather than with the program:
// the libraries it brings along (its decoders and synthesiser, fourteen of them)
// cost every start about 8 ms, and a run without sound (headless, a test) never needs
// them. The web build links it in, as it does everything.

#include <SDL_mixer.h>

#include <string>

namespace ct {

struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_QuerySpec) QuerySpec;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_GroupChannels) GroupChannels;
  decltype(&::Mix_GroupAvailable) GroupAvailable;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_MasterVolume) MasterVolume;
  decltype(&::Mix_PlayChannel) PlayChannel;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_GetChunk) GetChunk;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&::Mix_FreeChunk) FreeChunk;
};

// The library, loaded at the first call; null, with the reason in `error`, when it
// cannot be (the game then plays without sound).
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace ct
