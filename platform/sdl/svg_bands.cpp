#include "platform/sdl/svg_bands.h"

#include <algorithm>
#include <atomic>
#include <thread>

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

struct Band {
  std::size_t picture;
  int first, last;
};

}  // namespace

int bandsFor(int w, int h, std::size_t threads) {
  const long bands = (long(w) * h + kBandPixels / 2) / kBandPixels;
  return int(std::clamp<long>(bands, 1, std::max<long>(1, std::min<long>(long(threads), h))));
}

void rasteriseInBands(std::vector<SvgRaster>& pictures, std::size_t threads) {
  // Each picture parsed once (its raster's size with it), and its surface to write into;
  // its bands then share it.
  std::vector<CtSvgPicture*> parsed(pictures.size(), nullptr);
  sideBySide(pictures.size(), threads, [&](std::size_t i) {
    SvgRaster& p = pictures[i];
    std::string text = *p.svg;
    int w = 0, h = 0;
    parsed[i] = ctSvgParse(text.data(), p.w, p.h, &w, &h);
    if (parsed[i] && w > 0 && h > 0) p.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  });
  std::vector<Band> bands;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const SDL_Surface* s = pictures[i].surface;
    if (!s) continue;
    const int count = bandsFor(s->w, s->h, threads);
    for (int k = 0; k < count; ++k) bands.push_back({i, s->h * k / count, s->h * (k + 1) / count});
  }
  // The largest first: the last to finish is then a small one.
  std::stable_sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) {
    return long(pictures[a.picture].surface->w) * (a.last - a.first) >
           long(pictures[b.picture].surface->w) * (b.last - b.first);
  });
  std::vector<std::atomic<bool>> failed(pictures.size());
  sideBySide(bands.size(), threads, [&](std::size_t i) {
    const Band& band = bands[i];
    SDL_Surface* surface = pictures[band.picture].surface;
    auto* rows = static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t(band.first) * surface->pitch;
    if (!ctSvgRasteriseRows(parsed[band.picture], band.first, band.last, rows, surface->pitch)) {
      failed[band.picture] = true;
    }
  });
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    ctSvgDelete(parsed[i]);
    if (!failed[i]) continue;
    SDL_FreeSurface(pictures[i].surface);
    pictures[i].surface = nullptr;
  }
}

}  // namespace ct
