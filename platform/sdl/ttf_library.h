#pragma once
// SDL_ttf, loaded when the game first renders a label rather than with the program: it
// brings freetype, harfbuzz, glib and five more libraries along, and a start that finds
// every label of its first frame in the picture store renders none. The web build links
// it in, as it does everything.

#include <SDL_ttf.h>

namespace ct {

class Log;

// The calls the game makes, each a field of TtfLibrary named as its TTF_ call less the
// prefix.
#define CT_TTF_CALLS(CALL)                                                                             \
  CALL(Init) CALL(Quit) CALL(OpenFontRW) CALL(CloseFont) CALL(SetFontOutline) CALL(RenderUTF8_Blended) \
  CALL(Linked_Version)

struct TtfLibrary {
#define CT_TTF_FIELD(name) decltype(&::TTF_##name) name = nullptr;
  CT_TTF_CALLS(CT_TTF_FIELD)
#undef CT_TTF_FIELD
};

// The library, loaded at the first call, which says in `log` (once in a run) why it
// cannot be, or that its version is not the one the game was built against (labels kept
// in the picture store are keyed by that one). Null when it cannot be loaded: labels not
// found in the store are then not drawn.
const TtfLibrary* ttfLibrary(Log* log);

}  // namespace ct
