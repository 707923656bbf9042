#pragma once
// The pictures of the game: SVG files under the asset folder, rasterised by SDL_image at
// the pixel size they are drawn at, so they stay sharp on every screen and after a
// resize. A picture's first size is rasterised at once; a new size after that is drawn
// from the nearest raster within a quarter octave (about 19%) until it has been drawn in
// a few frames running, and only then gets a raster of its own. So a sprite that grows
// or shrinks in an animation costs a handful of rasters, not one per frame, and a steady
// one is copied pixel for pixel (in the software renderer the fastest and sharpest way).
// A size not drawn for a few seconds is let go, and no picture keeps more than
// kMaxRasters (the least recently drawn goes first). Rasters drawn in neither this frame
// nor the last are kept only up to kIdlePixels in all, the least recently drawn going
// first: a window resized again and again leaves rasters of sizes no longer drawn
// behind, and those would otherwise hold the atlas's pages for seconds. A steady frame
// finds everything in the cache and allocates nothing.
//
// While sizes are held (the screen is changing size: a window dragged, or flooded with
// resizes), a picture that has a raster is drawn from its nearest one, stretched, and
// is rasterised at its new size only once they are let go; and in any frame, at most
// kPixelsAFrame are rasterised or copied for pictures that have a raster to draw from
// meanwhile, so that a new size costs a few short frames, not one long one. A picture
// with no raster yet is rasterised at once. Rasters are kept on disk between runs (see
// RasterStore) and drawn from the atlas's pages (see Atlas).
//
// Art of other proportions than its sprite comes out of SDL_image smaller along one
// side, and a draw stretches it. Drawn at one size a few frames running, it gets a
// stretched copy of that size, made once, as the draw stretched it: so the street's
// stretched layers are copied, not stretched anew in every frame.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/phase_times.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/raster_store.h"

struct SDL_Surface;

namespace ct {

class Log;

class SpriteCache {
 public:
  static constexpr int kMaxRasters = 24;
  static constexpr int kSteadyFrames = 3;
  static constexpr std::uint64_t kForgetAfterFrames = 300;
  static constexpr std::int64_t kPixelsAFrame = std::int64_t(1) << 21;  // a 1920x1080 layer
#ifdef __EMSCRIPTEN__
  // A page's heap never gives back what it grew to: fewer idle pixels bound its peak
  // when a phone is turned and turned back.
  static constexpr std::int64_t kIdlePixels = std::int64_t(1) << 20;
#else
  static constexpr std::int64_t kIdlePixels = std::int64_t(1) << 22;
#endif

  // `assetDir` holds "<image>.svg" for every image name ("street/lamp"); `storeDir`
  // keeps rasters between runs (empty: none). The rasters go into `atlas`. What making
  // them costs goes into `phases` (null: not timed).
  SpriteCache(Atlas& atlas, std::string assetDir, std::string storeDir, Log* log, PhaseTimes* phases = nullptr);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  struct Drawable {
    Atlas::Place place;     // empty when the asset is missing or unreadable
    bool opaque = false;    // no see-through pixel: copied without blending
    bool stretched = false; // the raster stretched to the drawn size, cut to whole pixels
    // In a first frame, a raster it shows in part: `place` holds only that part of a
    // raster of `whole` size, and a draw is cut to it.
    PixelRect part{};
    IVec2 whole{};
  };
  // The picture rasterised for a w x h pixel rectangle (a missing or unreadable asset
  // is reported once per image).
  Drawable texture(std::string_view image, float w, float h);
  // Marks the end of a frame: the clock of "steady" and of "not drawn for a while".
  void endFrame();
  // Holds every picture that has a raster at the sizes it has, or lets them go.
  void holdSizes(bool hold) { holdSizes_ = hold; }

  // A picture a frame is about to ask for, at the size it will ask, and where it is
  // drawn: the rectangle at (x, y), mirrored or turned, at full alpha or not.
  struct Wanted {
    std::string image;
    float w, h;
    float x = 0, y = 0;
    bool turned = false;
    bool flipX = false, flipY = false;
    bool fullAlpha = false;
  };
  // Makes the rasters the next frame will ask for, as its asks would make them (the
  // same sizes, the same pixels), but all at once: those the picture store does not
  // hold are rasterised side by side on a thread a core (svg_rasters.h), so that a first
  // start does not wait for all of them in turn, and all go into the atlas together
  // (Atlas::addTogether), read from the store straight into their pages. Of each, only
  // the part that frame shows on a `screen` of that size is read or copied now (see
  // shownParts); finish() writes the rest once the frame is drawn.
  void prepare(const std::vector<Wanted>& wanted, IVec2 screen);
  // Writes what the prepared frame did not show, once it has been drawn: called before
  // each frame, it does so once, before the second.
  void finishPrepared();
  // Waits until a first start's rasters are in the store (they are written on a thread
  // of their own while the first frame is drawn).
  void waitForSaver();

  std::uint64_t texturesCreated() const { return created_; }

  struct Size {
    int w, h;
    friend bool operator==(Size, Size) = default;
  };

 private:
  // The size a stretched raster is drawn at, and for how many frames running.
  struct Stretch {
    Size size{0, 0};
    std::uint64_t lastFrame = 0;
    int frames = 0;
    Drawable copy;  // of `size`, once it has held
  };
  struct Raster {
    Size size;
    Drawable drawable;
    std::uint64_t lastUsed;
    Stretch stretch{};
    // Made ahead for a first frame and not yet asked for in it: that first ask is the
    // one that would have rasterised it, and counts towards no stretched copy.
    bool unasked = false;
  };
  // A size asked for lately: it earns an exact raster once asked in kSteadyFrames frames.
  struct Sighting {
    Size size{0, 0};
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };
  struct Picture {
    std::string svg;  // the file's bytes, read once
    std::uint64_t hash = 0;
    bool broken = false;
    std::vector<Raster> rasters;
    std::array<Sighting, 8> sightings{};
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Picture& picture(std::string_view image);
  Raster* nearest(Picture& p, Size size);
  bool steady(Picture& p, Size size);
  Drawable rasterise(std::string_view image, Picture& p, Size size);
  SDL_Surface* rasterAt(const Picture& p, Size size);
  Size sizeFor(float w, float h) const;
  Drawable stretched(const Picture& p, Raster& r, float w, float h);
  Atlas::Place place(const SDL_Surface* argb);
  void giveBack(const Raster& r);
  void makeRoom(Picture& p);
  void keepRaster(Picture& p, Size size, const Drawable& d, bool unasked = false);
  // A picture that has a raster to draw from waits for its new size.
  bool waits() const { return holdSizes_ || madeThisFrame_ >= kPixelsAFrame; }
  static std::int64_t pixels(const Raster& r);
  void keepIdleWithin();
  void finish();

  // A raster the first frame holds in part, and what its remaining pixels come from.
  struct Unfinished {
    Picture* picture;
    Size size;
    RasterStore::Kept raster;
    bool kept;              // in the store
    SDL_Surface* surface;   // rasterised for the first frame (one of made_), or null
    Atlas::Place place;     // of the piece shown; empty: not shown at all
    bool piece = false;     // `place` holds the part shown
  };
  // A raster made for a first frame, kept until it is in the store and in its place.
  struct Made {
    std::uint64_t hash;
    Size size;
    SDL_Surface* surface;
    bool saved = false;
  };
  SDL_Surface* made(const Picture& p, Size size, SDL_Surface* surface);
  bool waiting(const Picture& p, Size size) const;
  bool writeWhole(Unfinished& u, std::uint32_t* to, int pitch);
  bool makeSurface(Unfinished& u);

  Atlas& atlas_;
  std::string assetDir_;
  Log* log_;
  PhaseTimes* phases_;
  RasterStore store_;
  int maxSide_;
  std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
  std::uint64_t frame_ = 1;
  std::uint64_t created_ = 0;
  bool holdSizes_ = false;
  std::int64_t madeThisFrame_ = 0;  // pixels rasterised or copied for pictures that had a raster
  std::vector<Unfinished> unfinished_;
  std::vector<Made> made_;
  // Writes a first start's rasters into the store while that frame is drawn; the store
  // is its own until it is done (waitForSaver()).
  std::thread saver_;
  std::uint64_t preparedFrame_ = 0;
};

}  // namespace ct
