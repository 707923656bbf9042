#include "platform/sdl/alsa_messages.h"

#ifdef __EMSCRIPTEN__
void ct::quietAlsa() {}
#else
#include <string>

#include "platform/sdl/shared_library.h"

namespace ct {

namespace {

// The library Debian's package installs, which SDL opens too: both get the same one, so
// the handler set here is the one SDL's calls report through.
constexpr const char* kLibrary = "libasound.so.2";

// ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void dropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsa() {
  static const bool quiet = [] {
    std::string error;
    // Kept loaded, so that the handler outlives SDL's own opening and closing of ALSA.
    void* library = openLibrary(kLibrary, error);
    if (!library) return false;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(
        findCall(library, kLibrary, "snd_lib_error_set_handler", error));
    return setHandler && setHandler(&dropMessage) == 0;
  }();
  (void)quiet;
}

}  // namespace ct
#endif
