/*
 * Fills a table of SDL_image functions on the first request and hands that same table to later
 * ones. Outside the browser each entry is looked up by name in the shared library; a page takes
 * the linked addresses. The result is all or nothing: any text in the error string makes
 * imageLibrary return null.
 */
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

struct Loaded {
  ImageLibrary library{};
  std::string error;
};

}  // namespace

const ImageLibrary* imageLibrary(Log* log) {
  // Runs once, so a failed load is not tried again and only the first caller's log is written to.
  static const Loaded loaded = [log] {
    Loaded l;
    l.error = load(l.library);
    if (!l.error.empty()) {
      report(log, "no pictures rasterised (" + l.error + "), drawing placeholders");
      return l;
    }
    SDL_version built;
    SDL_IMAGE_VERSION(&built);
    const std::string other = otherVersion("SDL_image", *l.library.Linked_Version(), built);
    if (!other.empty()) report(log, other + ": pictures kept in the store are not made again for it");
    return l;
  }();
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ct
