#pragma once
// The pictures of the game: SVG files under the asset folder, rasterised by SDL_image at
// the pixel size they are drawn at, so they stay sharp on every screen and after a
// resize. A size drawn in a few frames running gets a raster of exactly that size (the
// software renderer then copies it pixel for pixel, the fastest and sharpest way); a
// size that keeps changing, as in a scaling animation, is drawn from rasters on a
// ladder of 1/16-octave steps (about 4%), so it needs a handful of textures, not one
// per frame. A size not drawn for a few seconds is let go, and no picture keeps more
// than kMaxRasters (the least recently drawn goes first). A steady frame finds
// everything in the cache and allocates nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace ct {

class Log;

class SpriteCache {
 public:
  static constexpr int kMaxRasters = 24;
  static constexpr int kSteadyFrames = 3;
  static constexpr std::uint64_t kForgetAfterFrames = 300;

  // `assetDir` holds "<image>.svg" for every image name ("street/lamp").
  SpriteCache(SDL_Renderer* renderer, std::string assetDir, Log* log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture rasterised for a w x h pixel rectangle; null when the asset is missing
  // or unreadable (reported once per image).
  SDL_Texture* texture(std::string_view image, float w, float h);
  // Marks the end of a frame: the clock of "steady" and of "not drawn for a while".
  void endFrame();

  std::uint64_t texturesCreated() const { return created_; }

 private:
  // A raster's key: an exact size, or a step of the ladder (w = -step, h = 0).
  struct Key {
    int w, h;
    friend bool operator==(Key, Key) = default;
  };
  struct Raster {
    Key key;
    SDL_Texture* texture;
    std::uint64_t lastUsed;
  };
  // A size asked for lately: it earns an exact raster once asked in kSteadyFrames frames.
  struct Sighting {
    Key size{0, 0};
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };
  struct Picture {
    std::string svg;  // the file's bytes, read once
    bool broken = false;
    std::vector<Raster> rasters;
    std::array<Sighting, 8> sightings{};
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Picture& picture(std::string_view image);
  SDL_Texture* find(Picture& p, Key key);
  bool steady(Picture& p, Key size);
  SDL_Texture* rasterise(std::string_view image, Picture& p, Key key, int w, int h);
  void makeRoom(Picture& p);

  SDL_Renderer* renderer_;
  std::string assetDir_;
  Log* log_;
  int maxSide_;
  std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
  std::uint64_t frame_ = 1;
  std::uint64_t created_ = 0;
};

}  // namespace ct
