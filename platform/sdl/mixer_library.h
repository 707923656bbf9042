#pragma once
// SDL_mixer, loaded when the game first opens its sound rather than with the program:
// the libraries it brings along (its decoders and synthesiser, fourteen of them)
// cost every start about 8 ms, and a run without sound (headless, a test) never needs
// them. The web build links it in, as it does everything.

#include <SDL_mixer.h>

#include <string>

namespace ct {

// The calls the game makes, each a field of MixerLibrary named as its Mix_ call less the
// prefix.
#define CT_MIXER_CALLS(CALL)                                                                     \
  CALL(OpenAudio) CALL(QuerySpec) CALL(CloseAudio) CALL(AllocateChannels) CALL(GroupChannels)    \
  CALL(GroupAvailable) CALL(HaltChannel) CALL(Volume) CALL(MasterVolume) CALL(PlayChannel)       \
  CALL(Playing) CALL(GetChunk) CALL(QuickLoad_RAW) CALL(FreeChunk) CALL(SetPostMix) CALL(FadeOutChannel)   \
  CALL(SetPanning)

struct MixerLibrary {
#define CT_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
  CT_MIXER_CALLS(CT_MIXER_FIELD)
#undef CT_MIXER_FIELD
};

// The library, loaded at the first call; null, with the reason in `error`, when it
// cannot be (the game then plays without sound).
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace ct
