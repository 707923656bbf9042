#include "platform/sdl/image_library.h"

#include <string>

#include "platform/sdl/sdl_report.h"
#include "platform/sdl/shared_library.h"

namespace ct {

namespace {

#ifdef __EMSCRIPTEN__
std::string load(ImageLibrary& m) {
#define CT_IMAGE_LINKED(name) m.name = &IMG_##name;
  CT_IMAGE_CALLS(CT_IMAGE_LINKED)
#undef CT_IMAGE_LINKED
  return {};
}
#else
// The library Debian's package installs.
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

std::string load(ImageLibrary& m) {
  std::string error;
  void* library = openLibrary(kLibrary, error);
  if (!library) return error;
#define CT_IMAGE_FOUND(name) \
  m.name = reinterpret_cast<decltype(m.name)>(findCall(library, kLibrary, "IMG_" #name, error));
  CT_IMAGE_CALLS(CT_IMAGE_FOUND)
#undef CT_IMAGE_FOUND
  return error;
}
#endif

std::string versionText(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

struct Loaded {
  ImageLibrary library{};
  std::string error;
};

}  // namespace

const ImageLibrary* imageLibrary(Log* log) {
  static const Loaded loaded = [log] {
    Loaded l;
    l.error = load(l.library);
    if (!l.error.empty()) {
      report(log, "no pictures rasterised (" + l.error + "), drawing placeholders");
      return l;
    }
    const SDL_version* own = l.library.Linked_Version();
    if (own->major != SDL_IMAGE_MAJOR_VERSION || own->minor != SDL_IMAGE_MINOR_VERSION ||
        own->patch != SDL_IMAGE_PATCHLEVEL) {
      report(log, "SDL_image " + versionText(own->major, own->minor, own->patch) + " loaded, built against " +
                      versionText(SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL) +
                      ": pictures kept in the store are not made again for it");
    }
    return l;
  }();
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ct
