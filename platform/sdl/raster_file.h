#pragma once
// One file of the picture store: a raster of ARGB8888 pixels and what tells it whole.
// Its header says whose raster it is (the key its name is made of, and the size it was
// asked at), its own size and whether every pixel is opaque, under a checksum of its
// own. A table follows with a checksum of every run of kSpan pixels of every row, so
// that a part of a raster is checked by the little more than it reads: a first frame
// reads strips of wide layers. A file is read only when it is a regular file, never
// through a link and never waiting on a pipe; it is written whole to a temporary name of
// the writer's own (its pid in it, made with O_EXCL) and renamed into place.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdl/pixel_rect.h"

struct SDL_Surface;

namespace ct {

// Whose raster a file must hold: a picture's key and the size it was asked at (its
// raster is about as large, or smaller along a side), or a label's key alone (asked at
// no size).
struct RasterOwner {
  std::uint64_t key = 0;
  int askedW = 0, askedH = 0;
};

// A file of the store, opened and its header checked.
class KeptRaster {
 public:
  enum class State {
    Missing,    // no file by that name: not kept yet
    OlderKind,  // written by a game that kept rasters another way
    Damaged,    // anything else that is not a whole raster of its owner (trouble() says what)
    Whole,      // its header holds: its pixels are checked as they are read
  };
  static constexpr int kSpan = 64;

  KeptRaster(const std::string& file, const RasterOwner& owner);
  ~KeptRaster();
  KeptRaster(const KeptRaster&) = delete;
  KeptRaster& operator=(const KeptRaster&) = delete;

  State state() const { return state_; }
  const std::string& trouble() const { return trouble_; }
  int w() const { return int(w_); }
  int h() const { return int(h_); }
  bool opaque() const { return opaque_; }
  // A part of a whole raster to `pixels` (its top left corner there, rows `pitch`
  // pixels apart), every run of pixels read checked against its checksum. False, and the
  // file counted damaged, when one does not match or the file cannot be read.
  bool read(const PixelRect& part, std::uint32_t* pixels, int pitch);

 private:
  bool damaged(std::string why);

  int fd_ = -1;
  State state_ = State::Missing;
  std::string trouble_;
  std::uint32_t w_ = 0, h_ = 0;
  bool opaque_ = false;
  std::uint64_t key_ = 0;
};

// The length of a whole file of a w x h raster.
std::uintmax_t rasterFileBytes(int w, int h);

// Keeps `argb` as `file`: what went wrong, or nothing. Touches nothing but its own
// temporary file until the rename, so that files may be written side by side.
std::string writeRasterFile(const std::string& file, const RasterOwner& owner, const SDL_Surface* argb, bool opaque);

// The pid in the name of a temporary file a writer of the store made, or 0 when the
// name is none of those.
long writerOf(std::string_view name);

}  // namespace ct
