#include "platform/sdl/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace ct {

namespace {

#ifdef __EMSCRIPTEN__
std::string load(MixerLibrary& m) {
  m = {&Mix_OpenAudio,   &Mix_QuerySpec, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_GroupChannels,
       &Mix_GroupAvailable, &Mix_HaltChannel, &Mix_Volume, &Mix_MasterVolume, &Mix_PlayChannel,
       &Mix_Playing,     &Mix_GetChunk,  &Mix_QuickLoad_RAW, &Mix_FreeChunk};
  return {};
}
#else
// The library Debian's package installs, by its soname, as the program's own link would
// have found it.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool find(void* library, F& f, const char* name, std::string& missing) {
  f = reinterpret_cast<F>(dlsym(library, name));
  if (!f && missing.empty()) missing = name;
  return f != nullptr;
}

std::string load(MixerLibrary& m) {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    return std::string("cannot load ") + kLibrary + ": " + (why ? why : "not found");
  }
  std::string missing;
  find(library, m.OpenAudio, "Mix_OpenAudio", missing);
  find(library, m.QuerySpec, "Mix_QuerySpec", missing);
  find(library, m.CloseAudio, "Mix_CloseAudio", missing);
  find(library, m.AllocateChannels, "Mix_AllocateChannels", missing);
  find(library, m.GroupChannels, "Mix_GroupChannels", missing);
  find(library, m.GroupAvailable, "Mix_GroupAvailable", missing);
  find(library, m.HaltChannel, "Mix_HaltChannel", missing);
  find(library, m.Volume, "Mix_Volume", missing);
  find(library, m.MasterVolume, "Mix_MasterVolume", missing);
  find(library, m.PlayChannel, "Mix_PlayChannel", missing);
  find(library, m.Playing, "Mix_Playing", missing);
  find(library, m.GetChunk, "Mix_GetChunk", missing);
  find(library, m.QuickLoad_RAW, "Mix_QuickLoad_RAW", missing);
  find(library, m.FreeChunk, "Mix_FreeChunk", missing);
  // Kept loaded for the rest of the run, as a linked library is.
  return missing.empty() ? std::string() : std::string(kLibrary) + " has no " + missing;
}
#endif

struct Loaded {
  MixerLibrary library{};
  std::string error;
};

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
  static const Loaded loaded = [] {
    Loaded l;
    l.error = load(l.library);
    return l;
  }();
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ct
