/*
 * Opens shared libraries at run time, looks up their calls and words version mismatches.
 */
#include "platform/sdl/shared_library.h"

namespace ct {

namespace {

std::string versionText(const SDL_version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

std::string otherVersion(const char* name, const SDL_version& loaded, const SDL_version& built) {
  if (loaded.major == built.major && loaded.minor == built.minor && loaded.patch == built.patch) return {};
  return std::string(name) + " " + versionText(loaded) + " loaded, built against " + versionText(built);
}

}  // namespace ct

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace ct {

void* openLibrary(const char* soname, std::string& error) {
  // RTLD_NOW resolves every function at once, so a missing one fails here and not in mid-game.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror() clears its message when read, so it is called once and kept.
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + ": " + (why ? why : "not found");
  }
  return library;
}

void* findCall(void* library, const char* soname, const char* name, std::string& error) {
  void* call = dlsym(library, name);
  // An earlier error is kept, so `error` must start empty to name the first missing call.
  if (!call && error.empty()) error = std::string(soname) + " has no " + name;
  return call;
}

}  // namespace ct
#endif
