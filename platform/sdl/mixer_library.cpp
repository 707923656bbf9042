#include "platform/sdl/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace ct {

namespace {

#ifdef __EMSCRIPTEN__
std::string load(MixerLibrary& m) {
#define CT_MIXER_LINKED(name) m.name = &Mix_##name;
  CT_MIXER_CALLS(CT_MIXER_LINKED)
#undef CT_MIXER_LINKED
  return {};
}
#else
// The library Debian's package installs, by its soname, as the program's own link would
// have found it.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

std::string load(MixerLibrary& m) {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    return std::string("cannot load ") + kLibrary + ": " + (why ? why : "not found");
  }
  std::string missing;
#define CT_MIXER_FOUND(name)                                                 \
  m.name = reinterpret_cast<decltype(m.name)>(dlsym(library, "Mix_" #name)); \
  if (!m.name && missing.empty()) missing = "Mix_" #name;
  CT_MIXER_CALLS(CT_MIXER_FOUND)
#undef CT_MIXER_FOUND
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
