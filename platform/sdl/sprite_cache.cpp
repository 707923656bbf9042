#include "platform/sdl/sprite_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/sdl/image_library.h"
#include "platform/sdl/sdl_report.h"
#include "platform/sdl/shown_parts.h"
#include "platform/sdl/svg_rasters.h"

namespace ct {

namespace {

// Larger pictures cost more memory than they add sharpness.
constexpr int kLargestSide = 4096;
// A raster this much larger or smaller than asked still serves while a size settles.
constexpr float kNearEnough = 1.19f;
// Threads that write a first start's rasters into the store.
constexpr std::size_t kSavers = 4;

// How far apart two sizes are, as a factor of 1 or more along the longer side.
float apart(int a, int b) { return a > b ? float(a) / float(b) : float(b) / float(a); }

// A raster drawn within a pixel and a half of its size along both sides is put on whole
// pixels at its own size, not stretched (as the renderer places it).
bool ownSize(int rasterW, int rasterH, float w, float h) {
  return std::abs(float(rasterW) - w) <= 1.5f && std::abs(float(rasterH) - h) <= 1.5f;
}

bool opaque(const SDL_Surface* argb) {
  return allOpaque(static_cast<const std::uint32_t*>(argb->pixels), argb->pitch / 4, argb->w, argb->h);
}

// A part of an ARGB8888 surface copied to `to` (its top left corner there), rows `pitch` apart.
void copyPart(const SDL_Surface* from, const PixelRect& part, std::uint32_t* to, int pitch) {
  for (int y = 0; y < part.h; ++y) {
    auto row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(from->pixels) + (part.y + y) * from->pitch);
    std::copy_n(row + part.x, part.w, to + std::ptrdiff_t(y) * pitch);
  }
}

}  // namespace

SpriteCache::SpriteCache(Atlas& atlas, std::string assetDir, std::string storeDir, Log* log, PhaseTimes* phases)
    : atlas_(atlas),
      assetDir_(std::move(assetDir)),
      log_(log),
      phases_(phases),
      store_(storeDir, log),
      maxSide_(std::min(kLargestSide, atlas.largestSide())),
      storeDir_(std::move(storeDir)) {}

SpriteCache::~SpriteCache() {
  waitForSaver();
  dropRemake();
  for (SDL_PixelFormat* f : heldFormats_) {
    if (f) SDL_FreeFormat(f);
  }
  for (Made& m : made_) SDL_FreeSurface(m.surface);
  for (auto& [name, p] : pictures_) {
    for (Raster& r : p.rasters) giveBack(r);
  }
}

SpriteCache::Size SpriteCache::sizeFor(float w, float h) const {
  return {std::clamp(int(std::lround(w)), 1, maxSide_), std::clamp(int(std::lround(h)), 1, maxSide_)};
}

void SpriteCache::prepare(const std::vector<Wanted>& wanted, IVec2 screen) {
  // What the first frame will rasterise or read back: the first size a picture is asked
  // at, and another only when that one does not serve it (as texture() decides).
  struct Planned {
    Picture* picture;
    Size size;
    RasterStore::Kept raster{};    // as the store keeps it, or as rasterised here
    bool kept = false;             // in the store
    SDL_Surface* surface = nullptr;  // rasterised here
  };
  std::vector<Planned> planned;
  std::vector<ShownDraw> draws;
  for (const Wanted& want : wanted) {
    Picture& p = picture(want.image);
    Size size = sizeFor(want.w, want.h);
    auto served = std::find_if(planned.begin(), planned.end(), [&](const Planned& q) {
      return q.picture == &p && apart(std::max(q.size.w, q.size.h), std::max(size.w, size.h)) <= kNearEnough;
    });
    if (p.broken || (served == planned.end() && nearest(p, size))) continue;
    if (served == planned.end()) {
      Planned& q = planned.emplace_back(Planned{&p, size});
      q.kept = store_.holds(p.hash, size.w, size.h, q.raster);
      served = planned.end() - 1;
    }
    draws.push_back({want.x, want.y, want.w, want.h, std::size_t(served - planned.begin()), want.turned, want.flipX,
                     want.flipY, want.fullAlpha});
  }
  if (planned.empty()) return;
  // What the frame shows of each: an opaque raster drawn upright at full alpha hides
  // what it covers. Before rasterising, only the store says which are opaque, and a
  // raster not kept is taken at the size asked.
  auto shownNow = [&] {
    std::vector<IVec2> sizes;
    for (const Planned& q : planned) {
      sizes.push_back(q.kept || q.surface ? IVec2{q.raster.w, q.raster.h} : IVec2{q.size.w, q.size.h});
    }
    std::vector<ShownDraw> seen = draws;
    for (ShownDraw& d : seen) d.covers = d.covers && !d.turned && planned[d.raster].raster.opaque;
    return shownParts(seen, sizes, screen);
  };
  std::vector<PixelRect> shown = shownNow();
  std::vector<std::size_t> jobs;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].kept && !shown[i].empty()) jobs.push_back(i);
  }
  if (!jobs.empty()) {
    PhaseTimer rasterising(phases_, Phase::Rasterising);
    // Side by side, a picture to a thread, on a thread a core (up to 16).
    std::vector<SvgRaster> rasters;
    for (std::size_t i : jobs) rasters.push_back({&planned[i].picture->svg, planned[i].size.w, planned[i].size.h});
    rasteriseSideBySide(rasters, std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 16), log_);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
      planned[jobs[k]].surface = rasters[k].surface;
      planned[jobs[k]].raster.opaque = rasters[k].opaque;
    }
  }
  // Kept for the next start while this frame is drawn: 27 MB of a first start's
  // pictures take a disk some 30 ms one file after another, a quarter of that four at once.
  std::vector<RasterStore::ToSave> saving;
  for (Planned& q : planned) {
    if (!q.surface) continue;
    q.raster = {q.surface->w, q.surface->h, q.raster.opaque};
    made(*q.picture, q.size, q.surface);
    made_.back().saved = true;
    saving.push_back({q.picture->hash, q.size.w, q.size.h, q.surface, q.raster.opaque});
  }
  if (!saving.empty()) saver_ = std::thread([this, saving] { store_.saveAll(saving, kSavers); });
  if (!jobs.empty()) shown = shownNow();
  // A raster the frame does not show at all is made after it; the frame's asks for it
  // find nothing yet (it draws under a cover or off the screen). Of one it shows in
  // part, the part goes in as a piece of its own, which that frame draws from, and the
  // whole raster gets its place after it: a page costs its whole size at once (a GPU's
  // texture, and the software renderer's surface, cleared whole when made).
  std::vector<std::size_t> placing;
  std::vector<Atlas::Extent> extents;
  std::vector<bool> piece;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const RasterStore::Kept& r = planned[i].raster;
    const PixelRect& part = shown[i];
    if (part.empty()) {
      unfinished_.push_back({planned[i].picture, planned[i].size, r, planned[i].kept, planned[i].surface, {}});
      continue;
    }
    const bool whole = part.covers(r.w, r.h);
    placing.push_back(i);
    piece.push_back(!whole);
    extents.push_back(whole ? Atlas::Extent{r.w, r.h} : Atlas::Extent{part.w, part.h});
  }
  // Each raster straight into its page: the store's file read into it, or the raster
  // made here (or now, if the stored one reads as damaged) copied in and kept.
  PhaseTimes::Clock::duration filling{};
  const auto packing = PhaseTimes::Clock::now();
  std::vector<Atlas::Place> places =
      atlas_.addTogether(extents, [&](std::size_t k, std::uint32_t* at, int pitch) {
        const auto began = PhaseTimes::Clock::now();
        Planned& q = planned[placing[k]];
        const PixelRect part = piece[k] ? shown[placing[k]] : PixelRect{0, 0, q.raster.w, q.raster.h};
        bool written = false;
        if (q.kept) {
          PhaseTimer reading(phases_, Phase::PictureStore);
          written = store_.loadInto(q.picture->hash, q.size.w, q.size.h, at, pitch, q.raster, &part);
        }
        if (!written && !q.surface) {
          // The stored file went bad: made again, and kept after the frame.
          PhaseTimer rasterising(phases_, Phase::Rasterising);
          q.surface = made(*q.picture, q.size, rasteriseSvg(q.picture->svg, q.size.w, q.size.h, log_));
          q.kept = false;
        }
        if (!written && q.surface && q.surface->w == q.raster.w && q.surface->h == q.raster.h) {
          copyPart(q.surface, part, at, pitch);
          q.raster.opaque = opaque(q.surface);
          written = true;
        }
        filling += PhaseTimes::Clock::now() - began;
        return written;
      }, Atlas::SmallPages::Cut);
  if (phases_) phases_->add(Phase::Atlas, PhaseTimes::Clock::now() - packing - filling);
  // As texture() would have made them, in the frame about to be drawn.
  for (std::size_t k = 0; k < placing.size(); ++k) {
    Planned& q = planned[placing[k]];
    const Atlas::Place& place = places[k];
    if (place && piece[k]) {
      unfinished_.push_back({q.picture, q.size, q.raster, q.kept, q.surface, place, piece[k]});
    }
    if (!place) continue;
    Drawable d{place, q.raster.opaque, false};
    if (piece[k]) {
      d.part = shown[placing[k]];
      d.whole = {q.raster.w, q.raster.h};
    }
    keepRaster(*q.picture, q.size, d, true);
  }
  preparedFrame_ = frame_;
}

void SpriteCache::keepRaster(Picture& p, Size size, const Drawable& d, bool unasked) {
  makeRoom(p);
  p.rasters.push_back({size, d, frame_, {}, unasked});
  ++created_;
}

SDL_Surface* SpriteCache::made(const Picture& p, Size size, SDL_Surface* surface) {
  if (surface) made_.push_back({p.hash, size, surface});
  return surface;
}

void SpriteCache::waitForSaver() {
  if (saver_.joinable()) saver_.join();
}

bool SpriteCache::waiting(const Picture& p, Size size) const {
  return std::any_of(unfinished_.begin(), unfinished_.end(),
                     [&](const Unfinished& u) { return u.picture == &p && !u.place && u.size == size; });
}

void SpriteCache::finishPrepared() {
  if ((!unfinished_.empty() || !made_.empty()) && frame_ > preparedFrame_) finish();
}

// All of a raster the first frame held in part or not at all: read from the store, or
// rasterised (kept then), or copied from what was rasterised for that frame.
bool SpriteCache::writeWhole(Unfinished& u, std::uint32_t* to, int pitch) {
  Picture& p = *u.picture;
  if (u.kept) {
    PhaseTimer reading(phases_, Phase::PictureStore);
    if (store_.loadInto(p.hash, u.size.w, u.size.h, to, pitch, u.raster)) return true;
  }
  const RasterStore::Kept placed = u.raster;
  if (!u.surface && !makeSurface(u)) return false;
  if (u.surface->w != placed.w || u.surface->h != placed.h) return false;
  copyPart(u.surface, {0, 0, u.raster.w, u.raster.h}, to, pitch);
  return true;
}

// The raster rasterised (and kept in the store), its size and opacity noted.
bool SpriteCache::makeSurface(Unfinished& u) {
  PhaseTimer rasterising(phases_, Phase::Rasterising);
  u.surface = made(*u.picture, u.size, rasteriseSvg(u.picture->svg, u.size.w, u.size.h, log_));
  if (!u.surface) return false;
  u.raster = {u.surface->w, u.surface->h, opaque(u.surface)};
  return true;
}

// The rest of what the first frame made ahead: the rasters it did not show, and the
// whole of those it showed a piece of.
void SpriteCache::finish() {
  waitForSaver();
  std::vector<std::size_t> placing;
  std::vector<Atlas::Extent> extents;
  // The raster of this size at the place.
  auto heldAt = [](Picture& p, const Atlas::Place& place, Size size) {
    return std::find_if(p.rasters.begin(), p.rasters.end(), [&](const Raster& r) {
      return r.size == size && r.drawable.place.texture == place.texture && r.drawable.place.x == place.x &&
             r.drawable.place.y == place.y;
    });
  };
  for (std::size_t i = 0; i < unfinished_.size(); ++i) {
    Unfinished& u = unfinished_[i];
    // One not kept was not rasterised either: its size is known once it is.
    if (!u.kept && !u.surface && !makeSurface(u)) continue;
    placing.push_back(i);
    extents.push_back({u.raster.w, u.raster.h});
  }
  if (!extents.empty()) {
    const std::vector<Atlas::Place> places = atlas_.addTogether(
        extents, [&](std::size_t k, std::uint32_t* to, int pitch) {
          return writeWhole(unfinished_[placing[k]], to, pitch);
        });
    for (std::size_t k = 0; k < placing.size(); ++k) {
      Unfinished& u = unfinished_[placing[k]];
      Picture& p = *u.picture;
      if (!u.piece) {
        if (places[k]) keepRaster(p, u.size, {places[k], u.raster.opaque, false});
        continue;
      }
      // The piece gives way to the whole raster.
      auto held = heldAt(p, u.place, u.size);
      atlas_.remove(u.place);
      if (held == p.rasters.end()) {
        atlas_.remove(places[k]);
      } else if (places[k]) {
        held->drawable = {places[k], u.raster.opaque, false};
      } else {
        p.rasters.erase(held);
      }
    }
  }
  for (Made& m : made_) {
    if (!m.saved) store_.save(m.hash, m.size.w, m.size.h, m.surface);
    SDL_FreeSurface(m.surface);
  }
  made_.clear();
  unfinished_.clear();
  store_.release();
}

void SpriteCache::giveBack(const Raster& r) {
  atlas_.remove(r.drawable.place);
  atlas_.remove(r.stretch.copy.place);
}

SpriteCache::Drawable SpriteCache::texture(std::string_view image, float w, float h) {
  Picture& p = picture(image);
  if (p.broken) return {};
  Size size = sizeFor(w, h);
  if (!unfinished_.empty() && waiting(p, size)) return {};
  Raster* near = nearest(p, size);
  bool exact = near && near->size == size;
  bool serves = near && apart(std::max(near->size.w, near->size.h), std::max(size.w, size.h)) <= kNearEnough;
  if (remakeAside_ && near && !exact && large(size) && (!serves || waits() || steady(p, size))) {
    return remade(image, p, *near, size, w, h);
  }
  if (!exact && !(near && waits()) && (!serves || steady(p, size))) return rasterise(image, p, size);
  near->lastUsed = frame_;
  if (exact && near->unasked) {
    near->unasked = false;
    return near->drawable;
  }
  return stretched(p, *near, w, h);
}

// The raster, or its stretched copy for a size held a few frames. The copy's size is
// the drawn one cut to whole pixels, as SDL cuts the rectangle of a stretching draw.
SpriteCache::Drawable SpriteCache::stretched(Picture& p, Raster& r, float w, float h) {
  const Atlas::Place& at = r.drawable.place;
  // A first frame's piece holds part of a raster of its whole size; it is replaced
  // after that frame, but the frame counts towards the copy as any other.
  const bool piece = !r.drawable.part.empty();
  const int rasterW = piece ? r.drawable.whole.x : at.w, rasterH = piece ? r.drawable.whole.y : at.h;
  if (ownSize(rasterW, rasterH, w, h)) return r.drawable;
  Stretch& s = r.stretch;
  Size size{std::clamp(int(w), 1, maxSide_), std::clamp(int(h), 1, maxSide_)};
  if (s.copy.place && s.size == size) return s.copy;
  if (!(s.size == size) || s.lastFrame + 1 < frame_) {
    // A copy of another size is no longer this draw's.
    if (!(s.size == size)) {
      atlas_.remove(s.copy.place);
      s.copy = {};
    }
    s.size = size;
    s.frames = 1;
  } else if (s.lastFrame + 1 == frame_) {
    ++s.frames;
  }
  s.lastFrame = frame_;
  if (piece || s.frames < kSteadyFrames || waits()) return r.drawable;
  if (remakeAside_ && large(size)) return copiedAside(p, r, size);
  if (remaking(p)) return r.drawable;
  SDL_Surface* raster = rasterAt(p, r.size);
  SDL_Surface* copy = raster && raster->w == at.w && raster->h == at.h
                          ? SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888)
                          : nullptr;
  const bool made = copy && SDL_SoftStretchLinear(raster, nullptr, copy, nullptr) == 0;
  if (copy && !made) SDL_FreeSurface(copy);
  if (raster) SDL_FreeSurface(raster);
  return keepCopy(r, size, made ? copy : nullptr);
}

// The copy of the raster stretched to `size` in its place (the surface freed), or with
// none the raster, stretched in every draw from now on.
SpriteCache::Drawable SpriteCache::keepCopy(Raster& r, Size size, SDL_Surface* copy) {
  Stretch& s = r.stretch;
  atlas_.remove(s.copy.place);
  s.copy = {copy ? place(copy) : Atlas::Place{}, r.drawable.opaque, true};
  if (copy) SDL_FreeSurface(copy);
  if (!s.copy.place) {
    s.frames = -1000000;  // stretched in every draw, as it can be
    return r.drawable;
  }
  ++created_;
  countMade(size);
  const Drawable kept = s.copy;
  keepIdleWithin();
  return kept;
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
  if (frame_ == preparedFrame_) {
    for (auto& [name, p] : pictures_) {
      for (Raster& r : p.rasters) r.unasked = false;
    }
  }
  // A size made aside that this frame no longer asked for is not placed.
  if (remake_ && remake_->done && remake_->lastAsked < frame_) dropRemake();
  ++frame_;
  madeThisFrame_ = 0;
  rastersThisFrame_ = 0;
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
  waitForSaver();
  if (store_.wants(size.w, size.h)) {
    PhaseTimer reading(phases_, Phase::PictureStore);
    surface = store_.load(p.hash, size.w, size.h);
  }
  if (!surface) {
    PhaseTimer rasterising(phases_, Phase::Rasterising);
    surface = rasteriseSvg(p.svg, size.w, size.h, log_);
    if (surface) store_.save(p.hash, size.w, size.h, surface);
  }
  return surface;
}

SpriteCache::Drawable SpriteCache::rasterise(std::string_view image, Picture& p, Size size) {
  SDL_Surface* surface = rasterAt(p, size);
  Drawable d{surface ? place(surface) : Atlas::Place{}, surface && opaque(surface), false};
  if (surface) SDL_FreeSurface(surface);
  if (!d.place) {
    // Without SDL_image no picture rasterises; its one report has said why.
    if (!surface && !imageLibrary(log_)) {
      p.broken = true;
      return {};
    }
    report(log_, sdlError("unreadable picture '" + std::string(image) + "', drawing a placeholder"));
    p.broken = true;
    return {};
  }
  keepRaster(p, size, d);
  countMade(size);
  keepIdleWithin();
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

std::int64_t SpriteCache::pixels(const Raster& r) {
  const Atlas::Place& a = r.drawable.place;
  const Atlas::Place& b = r.stretch.copy.place;
  return std::int64_t(a.w) * a.h + std::int64_t(b.w) * b.h;
}

// Rasters drawn in neither this frame nor the last go, the least recently drawn first
// (those drawn in one frame together), until the rest of them hold kIdlePixels or fewer.
void SpriteCache::keepIdleWithin() {
  if (!unfinished_.empty()) return;  // a first frame's rasters are still being placed
  std::vector<std::pair<std::uint64_t, std::int64_t>> idle;  // last drawn, pixels
  std::int64_t idlePixels = 0;
  for (const auto& [name, p] : pictures_) {
    for (const Raster& r : p.rasters) {
      if (r.lastUsed + 1 >= frame_) continue;
      idle.emplace_back(r.lastUsed, pixels(r));
      idlePixels += idle.back().second;
    }
  }
  if (idlePixels <= kIdlePixels) return;
  std::sort(idle.begin(), idle.end());
  std::uint64_t lastToGo = 0;
  for (const auto& [lastUsed, n] : idle) {
    if (idlePixels <= kIdlePixels) break;
    idlePixels -= n;
    lastToGo = lastUsed;
  }
  for (auto& [name, p] : pictures_) {
    std::erase_if(p.rasters, [&](const Raster& r) {
      if (r.lastUsed > lastToGo) return false;
      giveBack(r);
      return true;
    });
  }
}

bool SpriteCache::remadeNow(const Picture& p, Size size, Size copy) {
  if (!remake_ || remake_->picture != &p || !(remake_->size == size) || !(remake_->copy == copy)) return false;
  remake_->lastAsked = frame_;
  return remake_->done;
}

// The new size placed in a frame after the one that asked for it, once it is made;
// meanwhile the raster it has, stretched. A size no longer asked for when its thread is
// done gives way to the one asked now.
SpriteCache::Drawable SpriteCache::remade(std::string_view image, Picture& p, Raster& near, Size size, float w,
                                          float h) {
  const bool done = remadeNow(p, size, {0, 0});
  if (!waits() && !remake_) {
    startRemake(p, size);
  } else if (!waits() && done) {
    if (Raster* made = placeRemade(image, p)) return stretched(p, *made, w, h);
    return {};
  }
  near.lastUsed = frame_;
  return stretched(p, near, w, h);
}

// The stretched copy placed in a frame after the one that asked for it, once it is
// made; meanwhile the raster, stretched in the draw.
SpriteCache::Drawable SpriteCache::copiedAside(Picture& p, Raster& r, Size size) {
  const Atlas::Place& at = r.drawable.place;
  if (!remake_) {
    startRemake(p, r.size, size, {at.w, at.h});
    return r.drawable;
  }
  if (!remadeNow(p, r.size, size)) return r.drawable;
  SDL_Surface* copy = std::exchange(remake_->surface, nullptr);
  dropRemake();
  return keepCopy(r, size, copy);
}

void SpriteCache::startRemake(Picture& p, Size size, Size copy, Size placed) {
  if (!heldFormats_[0]) heldFormats_ = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
  if (!remakeStore_) remakeStore_ = std::make_unique<RasterStore>(storeDir_, log_);
  remake_.reset(new Remake{&p, size, copy, placed, frame_, nullptr, {false}, {}});  // an aggregate, braced for every compiler
  auto work = [r = remake_.get(), &store = *remakeStore_, log = log_] {
    const Picture& q = *r->picture;
    SDL_Surface* kept = store.wants(r->size.w, r->size.h) ? store.load(q.hash, r->size.w, r->size.h) : nullptr;
    // A kept raster's pixels are the store's own buffer until the next read: copied out.
    r->surface = kept ? SDL_DuplicateSurface(kept) : rasteriseSvg(q.svg, r->size.w, r->size.h, log);
    if (kept) {
      SDL_FreeSurface(kept);
    } else if (r->surface) {
      store.save(q.hash, r->size.w, r->size.h, r->surface);
    }
    store.release();
    if (r->surface && r->copy.w > 0) {
      SDL_Surface* raster = std::exchange(r->surface, nullptr);
      if (raster->w == r->placed.w && raster->h == r->placed.h) {
        r->surface = SDL_CreateRGBSurfaceWithFormat(0, r->copy.w, r->copy.h, 32, SDL_PIXELFORMAT_ARGB8888);
      }
      if (r->surface && SDL_SoftStretchLinear(raster, nullptr, r->surface, nullptr) != 0) {
        SDL_FreeSurface(r->surface);
        r->surface = nullptr;
      }
      SDL_FreeSurface(raster);
    }
    r->done = true;
  };
#ifdef CROSSTOWN_NO_THREADS
  work();  // a build without threads makes it at once
#else
  remake_->worker = std::thread(work);
#endif
}

// The raster made aside, in its place; null (the picture then broken) if none came.
SpriteCache::Raster* SpriteCache::placeRemade(std::string_view image, Picture& p) {
  const Size size = remake_->size;
  SDL_Surface* surface = std::exchange(remake_->surface, nullptr);
  dropRemake();
  Drawable d{surface ? place(surface) : Atlas::Place{}, surface && opaque(surface), false};
  if (surface) SDL_FreeSurface(surface);
  if (!d.place) {
    report(log_, sdlError("unreadable picture '" + std::string(image) + "', drawing a placeholder"));
    p.broken = true;
    return nullptr;
  }
  keepRaster(p, size, d);
  countMade(size);
  keepIdleWithin();
  auto made = std::find_if(p.rasters.begin(), p.rasters.end(), [&](const Raster& r) { return r.size == size; });
  return made == p.rasters.end() ? nullptr : &*made;
}

void SpriteCache::waitForRemake() {
  if (remake_ && remake_->worker.joinable()) remake_->worker.join();
}

void SpriteCache::dropRemake() {
  waitForRemake();
  if (remake_ && remake_->surface) SDL_FreeSurface(remake_->surface);
  remake_.reset();
}

}  // namespace ct
