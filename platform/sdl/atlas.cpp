#include "platform/sdl/atlas.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <memory>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

// Shelves are a few pixels taller than asked, so that labels and limbs of nearly the
// same height share them.
int shelfHeight(int h) { return (h + 3) / 4 * 4; }

// The raster at (kFrame, kFrame) of a surface kFrame larger on every side, its edge rows
// and columns repeated into the frame.
SDL_Surface* framed(const SDL_Surface* argb) {
  int w = argb->w + 2 * Atlas::kFrame, h = argb->h + 2 * Atlas::kFrame;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  auto row = [](const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  };
  for (int y = 0; y < h; ++y) {
    const Uint32* from = row(argb, std::clamp(y - Atlas::kFrame, 0, argb->h - 1));
    auto* to = const_cast<Uint32*>(row(out, y));
    std::fill(to, to + Atlas::kFrame, from[0]);
    std::copy(from, from + argb->w, to + Atlas::kFrame);
    std::fill(to + Atlas::kFrame + argb->w, to + w, from[argb->w - 1]);
  }
  return out;
}

// The raster's edge pixels repeated into the kFrame pixels around it: edge columns out,
// then the edge rows (corners included) out. `corner` is the frame's top left.
void frameRaster(std::uint32_t* corner, int pitch, int w, int h) {
  constexpr int f = Atlas::kFrame;
  for (int y = f; y < h + f; ++y) {
    std::uint32_t* row = corner + std::ptrdiff_t(y) * pitch;
    std::fill(row, row + f, row[f]);
    std::fill(row + f + w, row + w + 2 * f, row[f + w - 1]);
  }
  for (int y = 0; y < f; ++y) {
    std::copy_n(corner + std::ptrdiff_t(f) * pitch, w + 2 * f, corner + std::ptrdiff_t(y) * pitch);
    std::copy_n(corner + std::ptrdiff_t(f + h - 1) * pitch, w + 2 * f, corner + std::ptrdiff_t(f + h + y) * pitch);
  }
}

}  // namespace

Atlas::Atlas(SDL_Renderer* renderer, Log* log) : renderer_(renderer), log_(log), largestTexture_(kPageSide * 2) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) {
    report(log_, sdlError("SDL_GetRendererInfo"));
  } else {
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
      largestTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    // The software renderer keeps a streaming texture's pixels where they can be written
    // in place, at no cost over a static one.
    if (info.flags & SDL_RENDERER_SOFTWARE) access_ = SDL_TEXTUREACCESS_STREAMING;
  }
}

Atlas::~Atlas() {
  for (Page& p : pages_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
}


int Atlas::pages() const {
  return int(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

Atlas::Place Atlas::add(const SDL_Surface* argb) {
  assert(argb->format->format == SDL_PIXELFORMAT_ARGB8888);
  int w = argb->w + 2 * kFrame, h = argb->h + 2 * kFrame;
  if (w > largestTexture_ || h > largestTexture_) {
    fail("a picture larger than the largest texture is not drawn");
    return {};
  }
  bool large = std::max(argb->w, argb->h) > kLargeSide;
  int x = 0, y = 0, page = -1;
  for (int i = 0; i < int(pages_.size()) && page < 0; ++i) {
    Page& p = pages_[std::size_t(i)];
    if (p.texture && p.large == large && !p.cut && fit(p, w, h, x, y)) page = i;
  }
  if (page < 0) {
    page = newPage(w, h, large);
    if (page < 0 || !fit(pages_[std::size_t(page)], w, h, x, y)) return {};
  }
  Page& p = pages_[std::size_t(page)];
  SDL_Surface* upload = framed(argb);
  SDL_Rect at{x, y, w, h};
  bool copied = upload && SDL_UpdateTexture(p.texture, &at, upload->pixels, upload->pitch) == 0;
  if (upload) SDL_FreeSurface(upload);
  Place place{p.texture, page, x + kFrame, y + kFrame, argb->w, argb->h, p.w, p.h};
  if (!copied) {
    fail(sdlError("cannot copy a picture into the atlas (SDL_UpdateTexture)"));
    ++p.placed;
    remove(place);
    return {};
  }
  ++p.placed;
  return place;
}

// First fit: a gap in a shelf of the height, then the end of such a shelf, then a new
// shelf below the others.
bool Atlas::fit(Page& page, int w, int h, int& x, int& y) {
  for (Shelf& s : page.shelves) {
    // A shelf much taller than the raster would waste most of its height.
    if (s.h < h || s.h > shelfHeight(h) * 2) continue;
    for (std::size_t i = 0; i < s.slots.size(); ++i) {
      Slot& slot = s.slots[i];
      if (slot.used || slot.w < w) continue;
      if (slot.w > w) s.slots.insert(s.slots.begin() + std::ptrdiff_t(i) + 1, Slot{slot.x + w, slot.w - w, false});
      s.slots[i] = {s.slots[i].x, w, true};
      x = s.slots[i].x;
      y = s.y;
      return true;
    }
    if (s.end + w <= page.w) {
      s.slots.push_back({s.end, w, true});
      x = s.end;
      y = s.y;
      s.end += w;
      return true;
    }
  }
  int sh = std::min(shelfHeight(h), page.h - page.top);
  if (sh < h || w > page.w) return false;
  page.shelves.push_back({page.top, sh, {{0, w, true}}, w});
  page.top += sh;
  x = 0;
  y = page.shelves.back().y;
  return true;
}

// A page of the usual side for the kind, or of a raster's very size if larger.
Atlas::Page Atlas::pageFor(int w, int h, bool large, int largest) {
  int side = std::min(large ? kPageSide : kSmallPageSide, largest);
  bool own = w > side || h > side;
  Page p;
  p.w = own ? w : side;
  p.h = own ? h : side;
  p.large = large;
  return p;
}

bool Atlas::makeTexture(Page& page) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access_, page.w, page.h);
  if (!t || SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0 ||
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear) != 0) {
    if (t) SDL_DestroyTexture(t);
    fail(sdlError("cannot make a page of the atlas (SDL_CreateTexture)"));
    return false;
  }
  page.texture = t;
  return true;
}

int Atlas::newPage(int w, int h, bool large) {
  Page page = pageFor(w, h, large, largestTexture_);
  return makeTexture(page) ? keep(std::move(page)) : -1;
}

// Into the first slot a page gave back, or a new one: a page's index stays.
int Atlas::keep(Page page) {
  auto empty = std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.texture; });
  if (empty == pages_.end()) empty = pages_.insert(pages_.end(), Page{});
  *empty = std::move(page);
  return int(empty - pages_.begin());
}

// Where each raster goes on pages made for them (its page, or none), small pages being
// `smallWidth` wide; the pages to be cut are cut to their shelves' extent.
Atlas::Packing Atlas::pack(const std::vector<Extent>& rasters, const std::vector<std::size_t>& order, int smallWidth,
                           SmallPages small) {
  Packing packed;
  packed.spots.assign(rasters.size(), Spot{std::size_t(-1), 0, 0});
  for (std::size_t i : order) {
    int w = rasters[i].w + 2 * kFrame, h = rasters[i].h + 2 * kFrame;
    if (rasters[i].w <= 0 || rasters[i].h <= 0 || w > largestTexture_ || h > largestTexture_) continue;
    bool large = std::max(rasters[i].w, rasters[i].h) > kLargeSide;
    Spot& at = packed.spots[i];
    for (std::size_t p = 0; p < packed.pages.size() && at.page == std::size_t(-1); ++p) {
      if (packed.pages[p].large == large && fit(packed.pages[p], w, h, at.x, at.y)) at.page = p;
    }
    if (at.page == std::size_t(-1)) {
      Page page = pageFor(w, h, large, largestTexture_);
      if (!large && w <= smallWidth) page.w = std::min(page.w, smallWidth);
      packed.pages.push_back(std::move(page));
      at.page = packed.pages.size() - 1;
      fit(packed.pages.back(), w, h, at.x, at.y);
    }
  }
  for (Page& page : packed.pages) {
    if (page.large || small == SmallPages::Cut) {
      page.cut = !page.large;
      int used = 0;
      for (const Shelf& s : page.shelves) used = std::max(used, s.end);
      page.w = used;
      page.h = page.top;
    }
  }
  return packed;
}

// Packed as add() packs, on pages with no texture yet; a large page (and a small one, if
// asked) is then cut to its shelves' extent (every place lies within it). Each page is
// filled in memory, framed, and copied into its texture once.
std::vector<Atlas::Place> Atlas::together(const std::vector<Extent>& rasters, FillRaster fill, void* context,
                                          SmallPages small) {
  // Pages cut to fit take the tallest first: each shelf is then as tall as its first
  // raster and the rest of it nearly as tall, so they waste little.
  std::vector<std::size_t> order(rasters.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (small == SmallPages::Cut) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rasters[a].h > rasters[b].h; });
  }
  const int side = std::min(kSmallPageSide, largestTexture_);
  Packing packed = pack(rasters, order, side, small);
  if (small == SmallPages::Cut) {
    // Small pages cut to fit are as small as the widths tried make them, in no more
    // pages: a page as wide as the usual side may leave its last shelf nearly empty.
    auto area = [](const Packing& p) {
      std::int64_t sum = 0;
      for (const Page& page : p.pages) sum += std::int64_t(page.w) * page.h;
      return sum;
    };
    std::int64_t least = area(packed);
    for (int width = side - kWidthStep; width >= kWidthStep; width -= kWidthStep) {
      Packing narrower = pack(rasters, order, width, small);
      if (std::int64_t a = area(narrower); a < least && narrower.pages.size() <= packed.pages.size()) {
        least = a;
        packed = std::move(narrower);
      }
    }
  }
  std::vector<Page>& made = packed.pages;
  const std::vector<Spot>& spots = packed.spots;
  std::vector<Place> places(rasters.size());
  // One buffer fills every page that is copied, each in turn: memory the system has
  // handed over once costs nothing the next time (a fresh one is faulted in page by page).
  std::unique_ptr<std::uint32_t[]> staging;
  std::size_t stagingSize = 0;
  for (std::size_t p = 0; p < made.size(); ++p) {
    Page& page = made[p];
    if (!makeTexture(page)) break;
    int index = keep(std::move(page));
    Page& kept = pages_[std::size_t(index)];
    // The software renderer's page is written where it lies; another is filled in memory
    // (not cleared: every pixel a draw samples is a raster's or its frame's) and copied.
    std::uint32_t* pixels = nullptr;
    int pitch = kept.w;
    void* locked = nullptr;
    if (int lockedPitch = 0;
        access_ == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(kept.texture, nullptr, &locked, &lockedPitch) == 0) {
      pixels = static_cast<std::uint32_t*>(locked);
      pitch = lockedPitch / 4;
    } else {
      locked = nullptr;
      const std::size_t size = std::size_t(kept.w) * std::size_t(kept.h);
      if (size > stagingSize) {
        staging.reset();
        staging.reset(new std::uint32_t[size]);
        stagingSize = size;
      }
      pixels = staging.get();
    }
    // Every place first: one not written is given back without the page going too.
    for (std::size_t i = 0; i < rasters.size(); ++i) {
      if (spots[i].page != p) continue;
      places[i] = {kept.texture, index, spots[i].x + kFrame, spots[i].y + kFrame, rasters[i].w, rasters[i].h,
                   kept.w, kept.h};
      ++kept.placed;
    }
    for (std::size_t i = 0; i < rasters.size(); ++i) {
      if (spots[i].page != p) continue;
      const Spot& at = spots[i];
      const int w = rasters[i].w, h = rasters[i].h;
      std::uint32_t* corner = pixels + std::ptrdiff_t(at.y) * pitch + at.x;
      if (!fill(context, i, corner + std::ptrdiff_t(kFrame) * pitch + kFrame, pitch)) {
        remove(places[i]);
        places[i] = {};
        continue;
      }
      frameRaster(corner, pitch, w, h);
    }
    // A page left with nothing on it was given back by remove().
    bool copied = true;
    if (locked) {
      if (kept.texture) SDL_UnlockTexture(kept.texture);
    } else if (kept.texture) {
      copied = SDL_UpdateTexture(kept.texture, nullptr, pixels, pitch * 4) == 0;
    }
    if (!copied) {
      fail(sdlError("cannot copy pictures into the atlas (SDL_UpdateTexture)"));
      for (Place& place : places) {
        if (place.page == index) {
          remove(place);
          place = {};
        }
      }
    }
  }
  return places;
}

void Atlas::remove(const Place& place) {
  if (!place || place.page < 0 || place.page >= int(pages_.size())) return;
  Page& p = pages_[std::size_t(place.page)];
  if (p.texture != place.texture) return;
  int x = place.x - kFrame, y = place.y - kFrame;
  for (Shelf& s : p.shelves) {
    if (s.y != y) continue;
    auto it = std::find_if(s.slots.begin(), s.slots.end(), [x](const Slot& slot) { return slot.x == x; });
    if (it == s.slots.end() || !it->used) return;
    it->used = false;
    // Gaps side by side become one; a gap at the shelf's end joins the free space there.
    if (auto next = it + 1; next != s.slots.end() && !next->used) {
      it->w += next->w;
      it = s.slots.erase(next) - 1;
    }
    if (it != s.slots.begin() && !(it - 1)->used) {
      (it - 1)->w += it->w;
      it = s.slots.erase(it) - 1;
    }
    if (it + 1 == s.slots.end()) {
      s.end = it->x;
      s.slots.erase(it);
    }
    break;
  }
  if (--p.placed > 0) return;
  SDL_DestroyTexture(p.texture);
  p = Page{};
}

void Atlas::fail(const std::string& what) {
  if (failureReported_) return;
  failureReported_ = true;
  report(log_, what);
}

}  // namespace ct
