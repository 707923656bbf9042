#include "platform/sdl/shared_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace ct {

void* openLibrary(const char* soname, std::string& error) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + ": " + (why ? why : "not found");
  }
  return library;
}

void* findCall(void* library, const char* soname, const char* name, std::string& error) {
  void* call = dlsym(library, name);
  if (!call && error.empty()) error = std::string(soname) + " has no " + name;
  return call;
}

}  // namespace ct
#endif
