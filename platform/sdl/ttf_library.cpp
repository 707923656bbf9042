/*
 * Fills a table of SDL_ttf's entry points once and hands that same table to every caller. The web
 * build takes the addresses from the linked library; elsewhere the shared library is opened and
 * each call looked up by its TTF_ name. An error string carries the outcome from load to
 * ttfLibrary, and only an empty one lets the table out.
 */
#include "platform/sdl/ttf_library.h"

#include <string>

#include "platform/sdl/sdl_report.h"
#include "platform/sdl/shared_library.h"

namespace ct {

namespace {

#ifdef __EMSCRIPTEN__
std::string load(TtfLibrary& m) {
#define CT_TTF_LINKED(name) m.name = &TTF_##name;
  CT_TTF_CALLS(CT_TTF_LINKED)
#undef CT_TTF_LINKED
  return {};
}
#else
// The library Debian's package installs.
constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

std::string load(TtfLibrary& m) {
  std::string error;
  void* library = openLibrary(kLibrary, error);
  if (!library) return error;
#define CT_TTF_FOUND(name) \
  m.name = reinterpret_cast<decltype(m.name)>(findCall(library, kLibrary, "TTF_" #name, error));
  CT_TTF_CALLS(CT_TTF_FOUND)
#undef CT_TTF_FOUND
  return error;
}
#endif

struct Loaded {
  TtfLibrary library{};
  std::string error;
};

}  // namespace

const TtfLibrary* ttfLibrary(Log* log) {
  // The static is set up once, even when two threads arrive together. A failure is kept as well,
  // so later calls return null without another try or another message.
  static const Loaded loaded = [log] {
    Loaded l;
    l.error = load(l.library);
    if (!l.error.empty()) {
      report(log, "no labels rendered (" + l.error + "), only those kept in the store drawn");
      return l;
    }
    SDL_version built;
    SDL_TTF_VERSION(&built);
    const std::string other = otherVersion("SDL_ttf", *l.library.Linked_Version(), built);
    if (!other.empty()) report(log, other + ": labels kept in the store are not rendered again for it");
    return l;
  }();
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace ct
