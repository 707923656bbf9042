#include "platform/sdl/svg_bands.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/sdl/raster_store.h"
#include "platform/sdl/svg_rows.h"

namespace ct {

namespace {

constexpr long kBandPixels = 200000;

// Runs job(i) for every i below `count` on up to `threads` threads, the caller's among them.
template <class Job>
void sideBySide(std::size_t count, std::size_t threads, const Job& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
#ifdef CROSSTOWN_NO_THREADS
  (void)threads;  // a build without threads does every job itself
  work();
#else
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::min(threads, count); ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
#endif
}

// A band of a picture's rows: the k-th of `count`, once its raster's height is known.
struct Band {
  std::size_t picture;
  int k, count;
  long pixels;  // about, at the size asked
};

enum : int { kParsing, kParsed, kNoPicture };

}  // namespace

int bandsFor(int w, int h, std::size_t threads) {
  const long bands = (long(w) * h + kBandPixels / 2) / kBandPixels;
  return int(std::clamp<long>(bands, 1, std::max<long>(1, std::min<long>(long(threads), h))));
}

void rasteriseInBands(std::vector<SvgRaster>& pictures, std::size_t threads) {
  const std::size_t count = pictures.size();
  // The largest first, parsing before rasterising: the last job to finish is then a small
  // one, and a band waits at most for its own picture's parse, never for all of them.
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  auto area = [&](std::size_t i) { return long(pictures[i].w) * pictures[i].h; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area(a) > area(b); });
  std::vector<Band> bands;
  for (std::size_t i : order) {
    const int n = bandsFor(pictures[i].w, pictures[i].h, threads);
    for (int k = 0; k < n; ++k) bands.push_back({i, k, n, area(i) / n});
  }
  std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.pixels > b.pixels; });
  // Each picture parsed once (its raster's size with it), and its surface made; its bands
  // then share it, each saying whether its rows are opaque.
  std::vector<CtSvgPicture*> parsed(count, nullptr);
  std::vector<std::atomic<int>> state(count);
  std::vector<std::atomic<bool>> failed(count), clear(count);
  sideBySide(count + bands.size(), threads, [&](std::size_t job) {
    if (job < count) {
      const std::size_t i = order[job];
      SvgRaster& p = pictures[i];
      std::string text = *p.svg;
      int w = 0, h = 0;
      parsed[i] = ctSvgParse(text.data(), p.w, p.h, &w, &h);
      if (parsed[i] && w > 0 && h > 0) p.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      state[i] = p.surface ? kParsed : kNoPicture;
      state[i].notify_all();
      return;
    }
    const Band& band = bands[job - count];
    state[band.picture].wait(kParsing);
    if (state[band.picture] != kParsed) return;
    SDL_Surface* surface = pictures[band.picture].surface;
    const int first = surface->h * band.k / band.count, last = surface->h * (band.k + 1) / band.count;
    if (first >= last) return;
    auto* rows = static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t(first) * surface->pitch;
    if (!ctSvgRasteriseRows(parsed[band.picture], first, last, rows, surface->pitch)) {
      failed[band.picture] = true;
    } else if (!allOpaque(reinterpret_cast<const std::uint32_t*>(rows), surface->pitch / 4, surface->w, last - first)) {
      clear[band.picture] = true;
    }
  });
  for (std::size_t i = 0; i < count; ++i) {
    ctSvgDelete(parsed[i]);
    pictures[i].opaque = pictures[i].surface && !clear[i];
    if (!failed[i]) continue;
    SDL_FreeSurface(pictures[i].surface);
    pictures[i].surface = nullptr;
    pictures[i].opaque = false;
  }
}

}  // namespace ct
