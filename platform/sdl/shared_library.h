#pragma once
// A library of SDL's family opened by the game when it first needs it rather than linked
// (SDL_mixer, SDL_image, SDL_ttf): found by its soname, as the program's own link would
// have found it, and kept loaded for the rest of the run, as a linked library is. Not in
// the web build, which links everything in (but for otherVersion()).

#include <SDL_version.h>

#include <string>

namespace ct {

// The library, or null with the reason in `error` ("cannot load <soname>: ...").
void* openLibrary(const char* soname, std::string& error);

// The call `name` of `library`, or null; the first call not found is named in `error`
// ("<soname> has no <name>"), so that a library with several missing says one.
void* findCall(void* library, const char* soname, const char* name, std::string& error);

// Empty when the library loaded is the version the game was built against, else
// "<name> 2.6.2 loaded, built against 2.6.3".
std::string otherVersion(const char* name, const SDL_version& loaded, const SDL_version& built);

}  // namespace ct
