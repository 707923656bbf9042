#include "platform/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

// Larger pictures cost more memory than they add sharpness.
constexpr int kLargestSide = 4096;
// A raster this much larger or smaller than asked still serves while a size settles.
constexpr float kNearEnough = 1.19f;

// How far apart two sizes are, as a factor of 1 or more along the longer side.
float apart(int a, int b) { return a > b ? float(a) / float(b) : float(b) / float(a); }

// The SVG at a size, in the renderers' own pixel format: textures made from it need no
// conversion, and a picture looks the same to the last bit whether it was rasterised in
// this run or read back from the store.
SDL_Surface* rasteriseSvg(const std::string& svg, SpriteCache::Size size) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, size.w, size.h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  return argb;
}

// A sky or a wall covers every pixel; most pictures show through at their corners
// already, so the look ends early.
bool opaqueRows(const std::uint32_t* pixels, int pitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + std::ptrdiff_t(y) * pitch;
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0xff) return false;
    }
  }
  return true;
}

bool opaque(const SDL_Surface* argb) {
  return opaqueRows(static_cast<const std::uint32_t*>(argb->pixels), argb->pitch / 4, argb->w, argb->h);
}

}  // namespace

SpriteCache::SpriteCache(Atlas& atlas, std::string assetDir, std::string storeDir, Log* log, PhaseTimes* phases)
    : atlas_(atlas),
      assetDir_(std::move(assetDir)),
      log_(log),
      phases_(phases),
      store_(std::move(storeDir), log),
      maxSide_(std::min(kLargestSide, atlas.largestSide())) {}

SpriteCache::~SpriteCache() {
  for (auto& [name, p] : pictures_) {
    for (Raster& r : p.rasters) giveBack(r);
  }
}

SpriteCache::Size SpriteCache::sizeFor(float w, float h) const {
  return {std::clamp(int(std::lround(w)), 1, maxSide_), std::clamp(int(std::lround(h)), 1, maxSide_)};
}

void SpriteCache::prepare(const std::vector<Wanted>& wanted) {
  // What the first frame will rasterise or read back: the first size a picture is asked
  // at, and another only when that one does not serve it (as texture() decides).
  struct Planned {
    Picture* picture;
    Size size;
    Atlas::Extent raster{0, 0};    // as the store keeps it, or as rasterised here
    bool kept = false;             // in the store
    SDL_Surface* surface = nullptr;  // rasterised here
    bool opaque = false;
  };
  std::vector<Planned> planned;
  std::vector<std::size_t> jobs;
  for (const Wanted& want : wanted) {
    Picture& p = picture(want.image);
    Size size = sizeFor(want.w, want.h);
    bool served = std::any_of(planned.begin(), planned.end(), [&](const Planned& q) {
      return q.picture == &p && apart(std::max(q.size.w, q.size.h), std::max(size.w, size.h)) <= kNearEnough;
    });
    if (p.broken || served || nearest(p, size)) continue;
    Planned& q = planned.emplace_back(Planned{&p, size});
    q.kept = store_.holds(p.hash, size.w, size.h, q.raster.w, q.raster.h);
    if (!q.kept) jobs.push_back(planned.size() - 1);
  }
  if (planned.empty()) return;
  if (!jobs.empty()) {
    PhaseTimer rasterising(phases_, Phase::Rasterising);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++) {
        Planned& q = planned[jobs[i]];
        q.surface = rasteriseSvg(q.picture->svg, q.size);
      }
    };
    // SDL_image rasterises with no state shared between calls. A few helpers: the
    // largest picture sets the time, and the machine has other work.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({jobs.size(), cores, 4}) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
  }
  std::vector<Atlas::Extent> extents;
  for (Planned& q : planned) {
    if (q.surface) q.raster = {q.surface->w, q.surface->h};
    extents.push_back(q.raster);
  }
  // Each raster straight into its page: the store's file read into it, or the raster
  // made here (or now, if the stored one reads as damaged) copied in and kept.
  auto copy = [](const SDL_Surface* from, std::uint32_t* to, int pitch) {
    for (int y = 0; y < from->h; ++y) {
      auto row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
      std::copy_n(row, from->w, to + std::ptrdiff_t(y) * pitch);
    }
  };
  PhaseTimes::Clock::duration filling{};
  const auto packing = PhaseTimes::Clock::now();
  std::vector<Atlas::Place> places = atlas_.addTogether(extents, [&](std::size_t i, std::uint32_t* to, int pitch) {
    const auto began = PhaseTimes::Clock::now();
    Planned& q = planned[i];
    bool written = false;
    if (q.kept) {
      PhaseTimer reading(phases_, Phase::PictureStore);
      written = store_.loadInto(q.picture->hash, q.size.w, q.size.h, to, pitch, q.raster.w, q.raster.h);
    }
    if (!written && !q.surface) {
      PhaseTimer rasterising(phases_, Phase::Rasterising);
      q.surface = rasteriseSvg(q.picture->svg, q.size);
    }
    if (!written && q.surface && q.surface->w == q.raster.w && q.surface->h == q.raster.h) {
      copy(q.surface, to, pitch);
      store_.save(q.picture->hash, q.size.w, q.size.h, q.surface);
      written = true;
    }
    if (written) q.opaque = opaqueRows(to, pitch, q.raster.w, q.raster.h);
    filling += PhaseTimes::Clock::now() - began;
    return written;
  });
  if (phases_) phases_->add(Phase::Atlas, PhaseTimes::Clock::now() - packing - filling);
  // As texture() would have made them, in the frame about to be drawn.
  for (std::size_t i = 0; i < planned.size(); ++i) {
    Planned& q = planned[i];
    if (q.surface) SDL_FreeSurface(q.surface);
    if (!places[i]) continue;
    makeRoom(*q.picture);
    q.picture->rasters.push_back({q.size, {places[i], q.opaque, false}, frame_});
    ++created_;
  }
}

void SpriteCache::giveBack(const Raster& r) {
  atlas_.remove(r.drawable.place);
  atlas_.remove(r.stretch.copy.place);
}

SpriteCache::Drawable SpriteCache::texture(std::string_view image, float w, float h) {
  Picture& p = picture(image);
  if (p.broken) return {};
  Size size = sizeFor(w, h);
  Raster* near = nearest(p, size);
  bool exact = near && near->size == size;
  bool serves = near && apart(std::max(near->size.w, near->size.h), std::max(size.w, size.h)) <= kNearEnough;
  if (!exact && (!serves || steady(p, size))) return rasterise(image, p, size);
  near->lastUsed = frame_;
  return stretched(p, *near, w, h);
}

// The raster, or its stretched copy for a size held a few frames. The copy's size is
// the drawn one cut to whole pixels, as SDL cuts the rectangle of a stretching draw.
SpriteCache::Drawable SpriteCache::stretched(const Picture& p, Raster& r, float w, float h) {
  const Atlas::Place& at = r.drawable.place;
  if (std::abs(float(at.w) - w) <= 1.5f && std::abs(float(at.h) - h) <= 1.5f) return r.drawable;
  Stretch& s = r.stretch;
  Size size{std::clamp(int(w), 1, maxSide_), std::clamp(int(h), 1, maxSide_)};
  if (s.copy.place && s.size == size) return s.copy;
  if (!(s.size == size) || s.lastFrame + 1 < frame_) {
    s.size = size;
    s.frames = 1;
  } else if (s.lastFrame + 1 == frame_) {
    ++s.frames;
  }
  s.lastFrame = frame_;
  if (s.frames < kSteadyFrames) return r.drawable;
  SDL_Surface* raster = rasterAt(p, r.size);
  SDL_Surface* copy = raster && raster->w == at.w && raster->h == at.h
                          ? SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888)
                          : nullptr;
  bool made = copy && SDL_SoftStretchLinear(raster, nullptr, copy, nullptr) == 0;
  atlas_.remove(s.copy.place);
  s.copy = {made ? place(copy) : Atlas::Place{}, r.drawable.opaque, true};
  if (copy) SDL_FreeSurface(copy);
  if (raster) SDL_FreeSurface(raster);
  if (!s.copy.place) {
    s.frames = -1000000;  // stretched in every draw, as it can be
    return r.drawable;
  }
  ++created_;
  return s.copy;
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
  store_.release();
  ++frame_;
  if (frame_ % kForgetAfterFrames != 0) return;
  for (auto& [name, p] : pictures_) {
    std::erase_if(p.rasters, [this](const Raster& r) {
      if (frame_ - r.lastUsed < kForgetAfterFrames) return false;
      giveBack(r);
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
    p.hash = RasterStore::hash(p.svg);
    SDL_free(bytes);
  }
  return p;
}

// The picture asked at the size, from the store or rasterised (and then stored).
SDL_Surface* SpriteCache::rasterAt(const Picture& p, Size size) {
  SDL_Surface* surface = nullptr;
  if (store_.wants(size.w, size.h)) {
    PhaseTimer reading(phases_, Phase::PictureStore);
    surface = store_.load(p.hash, size.w, size.h);
  }
  if (!surface) {
    PhaseTimer rasterising(phases_, Phase::Rasterising);
    surface = rasteriseSvg(p.svg, size);
    if (surface) store_.save(p.hash, size.w, size.h, surface);
  }
  return surface;
}

SpriteCache::Drawable SpriteCache::rasterise(std::string_view image, Picture& p, Size size) {
  SDL_Surface* surface = rasterAt(p, size);
  Drawable d{surface ? place(surface) : Atlas::Place{}, surface && opaque(surface), false};
  if (surface) SDL_FreeSurface(surface);
  if (!d.place) {
    report(log_, sdlError("unreadable picture '" + std::string(image) + "', drawing a placeholder"));
    p.broken = true;
    return {};
  }
  makeRoom(p);
  p.rasters.push_back({size, d, frame_});
  ++created_;
  return d;
}

Atlas::Place SpriteCache::place(const SDL_Surface* argb) {
  PhaseTimer packing(phases_, Phase::Atlas);
  return atlas_.add(argb);
}

void SpriteCache::makeRoom(Picture& p) {
  if (int(p.rasters.size()) < kMaxRasters) return;
  auto oldest = std::min_element(p.rasters.begin(), p.rasters.end(),
                                 [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
  giveBack(*oldest);
  p.rasters.erase(oldest);
}

}  // namespace ct
