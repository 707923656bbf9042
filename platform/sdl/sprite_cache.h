#pragma once
// The pictures of the game: SVG files under the asset folder, rasterised by SDL_image at
// the pixel size they are drawn at, so they stay sharp on every screen and after a
// resize. Sizes are rounded to steps of 1/16 octave (about 4%), so a sprite that grows
// and shrinks in an animation needs a handful of textures, not one per frame; each
// picture keeps at most a few sizes, the least recently drawn going first. A steady
// frame finds everything in the cache and allocates nothing.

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
  // `assetDir` holds "<image>.svg" for every image name ("street/lamp").
  SpriteCache(SDL_Renderer* renderer, std::string assetDir, Log* log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture rasterised for a w x h pixel rectangle; null when the asset is missing
  // or unreadable (reported once per image).
  SDL_Texture* texture(std::string_view image, float w, float h);
  // Marks the end of a frame (the clock of "least recently drawn").
  void endFrame() { ++frame_; }

  std::uint64_t texturesCreated() const { return created_; }
  static constexpr int kMaxSizesPerImage = 6;

 private:
  struct Raster {
    int step;
    SDL_Texture* texture;
    std::uint64_t lastUsed;
  };
  struct Picture {
    std::string svg;  // the file's bytes, read once
    bool broken = false;
    std::vector<Raster> rasters;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Picture& picture(std::string_view image);
  SDL_Texture* rasterise(std::string_view image, Picture& p, int step);
  void makeRoom(Picture& p);

  SDL_Renderer* renderer_;
  std::string assetDir_;
  Log* log_;
  int maxSide_;
  std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
  std::uint64_t frame_ = 0;
  std::uint64_t created_ = 0;
};

}  // namespace ct
