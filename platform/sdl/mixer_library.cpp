/*
 * Resolves the SDL_mixer calls once, at the first request, and keeps the outcome, table or error,
 * for the rest of the run. The table is handed out only when loading left no error text.
 */
#include "platform/sdl/mixer_library.h"

#include "platform/sdl/shared_library.h"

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
// The library Debian's package installs.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

std::string load(MixerLibrary& m) {
  std::string error;
  void* library = openLibrary(kLibrary, error);
  if (!library) return error;
#define CT_MIXER_FOUND(name) \
  m.name = reinterpret_cast<decltype(m.name)>(findCall(library, kLibrary, "Mix_" #name, error));
  CT_MIXER_CALLS(CT_MIXER_FOUND)
#undef CT_MIXER_FOUND
  return error;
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
  // Written on every call, not just the first: later callers get the same reason, and success
  // clears what the string held.
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ct
