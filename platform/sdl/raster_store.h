#pragma once
// Pictures rasterised in an earlier run, kept on disk: SDL_image takes some 60 ms to
// rasterise one of the street's screen-sized layers and a millisecond for a limb,
// reading them back a few percent of that. A raster is found by a hash of its SVG
// file's bytes, its size and the version of SDL_image the game was built against, so
// changed art or a game built anew against another library is rasterised afresh.
// Every file is checked before its raster is used (see KeptRaster): one that is not a
// whole raster of what its name says (damaged, cut short, a link, a pipe) is made anew
// and said once. Files are written whole or not at all (a temporary file of the
// writer's own, renamed); what a stopped run left of them goes at the next start, and
// the oldest files go once the folder passes kMaxBytes. Any trouble with the folder is
// reported once; the game then rasterises everything itself, as it would without a store.
// Labels are kept here too, in files of the same kind: a label's size is known only once
// it is rendered, so it is found by its key alone (the hash of everything that changes
// its pixels, see TextCache), and its file says the size.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/raster_file.h"

struct SDL_Surface;

namespace ct {

class Log;

// No see-through pixel in these rows (`pitch` pixels apart) of ARGB8888 pixels.
bool allOpaque(const std::uint32_t* pixels, int pitch, int w, int h);

class RasterStore {
 public:
  // Tiny pictures are rasterised about as fast as they are read.
  static constexpr int kMinPixels = 48 * 48;
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t(256) << 20;

  // `dir` empty: no store. `madeAnew` says in a report of trouble with the folder what
  // is then made anew in every run. Removes what stopped runs left half written.
  explicit RasterStore(std::string dir, Log* log, const char* madeAnew = "pictures are rasterised");

  // $XDG_CACHE_HOME/crosstown/pictures, else ~/.cache/crosstown/pictures.
  static std::string defaultDir();
  static std::uint64_t hash(std::string_view bytes);

  bool wants(int w, int h) const { return !dir_.empty() && !failed_ && w * h >= kMinPixels; }
  // What an earlier run kept of a picture asked at a size: the raster's own size (art of
  // other proportions than asked comes out smaller along one side), and whether every
  // pixel of it is opaque (so that what it covers need not be read before a first frame).
  struct Kept {
    int w = 0, h = 0;
    bool opaque = false;
  };
  // An earlier run kept this raster, its header whole (its pixels may still read as damaged).
  bool holds(std::uint64_t svgHash, int w, int h, Kept& kept);
  // The raster from an earlier run (ARGB8888), or null. Its pixels are the store's own
  // buffer, good until the next load: make the texture, then free the surface.
  SDL_Surface* load(std::uint64_t svgHash, int w, int h);
  // The raster from an earlier run written straight to `pixels` (rows `pitch` pixels
  // apart), if it is as `kept` says; false when not kept or damaged. With a `part`, only
  // that part of it, its top left corner at `pixels`.
  bool loadInto(std::uint64_t svgHash, int w, int h, std::uint32_t* pixels, int pitch, const Kept& kept,
                const PixelRect* part = nullptr);
  // Keeps `surface` (ARGB8888), the raster asked for at w x h, for later runs.
  void save(std::uint64_t svgHash, int w, int h, SDL_Surface* surface);
  // Keeps them all, their files written side by side on up to `threads` threads (a disk
  // takes one file's bytes at a time from each, some 1 GB a second).
  struct ToSave {
    std::uint64_t svgHash;
    int w, h;
    const SDL_Surface* surface;
    bool opaque;  // no see-through pixel in it
  };
  void saveAll(const std::vector<ToSave>& rasters, std::size_t threads);
  // A label kept by an earlier run (ARGB8888), or null; as load() for its pixels. Labels
  // are kept whatever their size: a start that finds them all renders none.
  SDL_Surface* loadLabel(std::uint64_t key);
  void saveLabel(std::uint64_t key, SDL_Surface* surface);
  // As holds() and loadInto() for a whole label: its size from its file, then its pixels.
  bool holdsLabel(std::uint64_t key, Kept& kept);
  bool loadLabelInto(std::uint64_t key, std::uint32_t* pixels, int pitch, const Kept& kept);
  // Gives the read buffer back once the pictures read are in their textures: the
  // largest picture of a start need not be held for the whole run.
  void release() { std::vector<std::uint32_t>().swap(pixels_); }

 private:
  std::string path(std::uint64_t svgHash, int w, int h) const;
  std::string labelPath(std::uint64_t key) const;
  bool holdsFile(const std::string& file, const RasterOwner& owner, Kept& kept);
  SDL_Surface* loadFile(const std::string& file, const RasterOwner& owner);
  bool loadFileInto(const std::string& file, const RasterOwner& owner, std::uint32_t* pixels, int pitch,
                    const Kept& kept, const PixelRect* part);
  // Whether the file is whole so far; a damaged one is said, once a run.
  bool whole(const std::string& file, const KeptRaster& raster);
  bool ready();
  void saveFile(const std::string& file, const RasterOwner& owner, SDL_Surface* surface);
  void removeLeftovers();
  void makeRoom(std::uintmax_t written);
  void fail(const std::string& what);

  std::string dir_;
  Log* log_;
  const char* madeAnew_;
  std::vector<std::uint32_t> pixels_;  // reused: a fresh block per picture costs more than reading it
  std::vector<std::string> said_;      // damaged files said in this run
  std::atomic<bool> failed_{false};    // set by the thread that writes a first start's files
  bool dirReady_ = false;
  // Bytes this run may still write before the folder could pass its limit.
  std::uintmax_t unchecked_ = 0;
};

}  // namespace ct
