#include "platform/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

// Larger pictures cost more memory than they add sharpness.
constexpr int kLargestSide = 4096;
// A raster this much larger or smaller than asked still serves while a size settles.
constexpr float kNearEnough = 1.19f;

// How far apart two sizes are, as a factor of 1 or more along the longer side.
float apart(int a, int b) { return a > b ? float(a) / float(b) : float(b) / float(a); }

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string assetDir, Log* log)
    : renderer_(renderer), assetDir_(std::move(assetDir)), log_(log), maxSide_(kLargestSide) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) {
    report(log_, sdlError("SDL_GetRendererInfo"));
  } else if (info.max_texture_width > 0 && info.max_texture_height > 0) {
    maxSide_ = std::min({maxSide_, info.max_texture_width, info.max_texture_height});
  }
}

SpriteCache::~SpriteCache() {
  for (auto& [name, p] : pictures_) {
    for (Raster& r : p.rasters) SDL_DestroyTexture(r.texture);
  }
}

SDL_Texture* SpriteCache::texture(std::string_view image, float w, float h) {
  Picture& p = picture(image);
  if (p.broken) return nullptr;
  Size size{std::clamp(int(std::lround(w)), 1, maxSide_), std::clamp(int(std::lround(h)), 1, maxSide_)};
  Raster* near = nearest(p, size);
  bool exact = near && near->size == size;
  bool serves = near && apart(std::max(near->size.w, near->size.h), std::max(size.w, size.h)) <= kNearEnough;
  if (!exact && (!serves || steady(p, size))) return rasterise(image, p, size);
  near->lastUsed = frame_;
  return near->texture;
}

SpriteCache::Raster* SpriteCache::nearest(Picture& p, Size size) {
  Raster* best = nullptr;
  float bestApart = 0;
  for (Raster& r : p.rasters) {
    float a = apart(r.size.w, size.w) * apart(r.size.h, size.h);
    if (!best || a < bestApart) {
      best = &r;
      bestApart = a;
    }
  }
  return best;
}

// Counts the frames in which this size was asked for, running.
bool SpriteCache::steady(Picture& p, Size size) {
  Sighting* slot = &p.sightings[0];
  for (Sighting& s : p.sightings) {
    if (s.size == size) {
      slot = &s;
      break;
    }
    if (s.lastFrame < slot->lastFrame) slot = &s;
  }
  if (!(slot->size == size) || slot->lastFrame + 1 < frame_) {
    *slot = {size, frame_, 1};
  } else if (slot->lastFrame + 1 == frame_) {
    slot->lastFrame = frame_;
    ++slot->frames;
  }
  return slot->frames >= kSteadyFrames;
}

void SpriteCache::endFrame() {
  ++frame_;
  if (frame_ % kForgetAfterFrames != 0) return;
  for (auto& [name, p] : pictures_) {
    std::erase_if(p.rasters, [this](const Raster& r) {
      if (frame_ - r.lastUsed < kForgetAfterFrames) return false;
      SDL_DestroyTexture(r.texture);
      return true;
    });
  }
}

SpriteCache::Picture& SpriteCache::picture(std::string_view image) {
  auto it = pictures_.find(image);
  if (it != pictures_.end()) return it->second;
  Picture& p = pictures_.emplace(std::string(image), Picture{}).first->second;
  std::string path = assetDir_ + "/" + std::string(image) + ".svg";
  std::size_t size = 0;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  void* bytes = file ? SDL_LoadFile_RW(file, &size, 1) : nullptr;
  if (!bytes) {
    report(log_, sdlError("missing picture '" + std::string(image) + "', drawing a placeholder"));
    p.broken = true;
  } else {
    p.svg.assign(static_cast<const char*>(bytes), size);
    SDL_free(bytes);
  }
  return p;
}

SDL_Texture* SpriteCache::rasterise(std::string_view image, Picture& p, Size size) {
  SDL_RWops* rw = SDL_RWFromConstMem(p.svg.data(), int(p.svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, size.w, size.h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  // Drawn a few percent larger or smaller than rasterised: smooth, not blocky.
  if (!texture || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0 ||
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0) {
    report(log_, sdlError("unreadable picture '" + std::string(image) + "', drawing a placeholder"));
    if (texture) SDL_DestroyTexture(texture);
    p.broken = true;
    return nullptr;
  }
  makeRoom(p);
  p.rasters.push_back({size, texture, frame_});
  ++created_;
  return texture;
}

void SpriteCache::makeRoom(Picture& p) {
  if (int(p.rasters.size()) < kMaxRasters) return;
  auto oldest = std::min_element(p.rasters.begin(), p.rasters.end(),
                                 [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
  SDL_DestroyTexture(oldest->texture);
  p.rasters.erase(oldest);
}

}  // namespace ct
