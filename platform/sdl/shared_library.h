#pragma once
// A library of SDL's family opened by the game when it first needs it rather than linked
// (SDL_mixer, SDL_image): found by its soname, as the program's own link would have found
// it, and kept loaded for the rest of the run, as a linked library is. Not in the web
// build, which links everything in.

#include <string>

namespace ct {

// The library, or null with the reason in `error` ("cannot load <soname>: ...").
void* openLibrary(const char* soname, std::string& error);

// The call `name` of `library`, or null; the first call not found is named in `error`
// ("<soname> has no <name>"), so that a library with several missing says one.
void* findCall(void* library, const char* soname, const char* name, std::string& error);

}  // namespace ct
