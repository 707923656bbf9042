#pragma once
// SDL_image, loaded when the game first rasterises a picture rather than with the
// program: the libraries it brings along (its JPEG, TIFF and WebP decoders among them)
// cost every start some 2 ms, and a start with a warm picture store never rasterises.
// The web build links it in, as it does everything.

#include <SDL_image.h>

namespace ct {

class Log;

// The calls the game makes, each a field of ImageLibrary named as its IMG_ call less the
// prefix.
#define CT_IMAGE_CALLS(CALL) CALL(LoadSizedSVG_RW) CALL(Linked_Version)

struct ImageLibrary {
#define CT_IMAGE_FIELD(name) decltype(&::IMG_##name) name = nullptr;
  CT_IMAGE_CALLS(CT_IMAGE_FIELD)
#undef CT_IMAGE_FIELD
};

// The library, loaded at the first call, which says in `log` (once in a run) why it
// cannot be, or that its version is not the one the game was built against (the picture
// store names its files by that one). Null when it cannot be loaded: every picture to
// rasterise is then drawn as a placeholder.
const ImageLibrary* imageLibrary(Log* log);

}  // namespace ct
