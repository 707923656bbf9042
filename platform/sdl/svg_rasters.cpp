#include "platform/sdl/svg_rasters.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/sdl/image_library.h"
#include "platform/sdl/raster_store.h"

namespace ct {

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h, Log* log) {
  const ImageLibrary* image = imageLibrary(log);
  if (!image) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* raw = rw ? image->LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  return argb;
}

void rasteriseSideBySide(std::vector<SvgRaster>& pictures, std::size_t threads, Log* log) {
  std::vector<std::size_t> order(pictures.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto area = [&](std::size_t i) { return long(pictures[i].w) * pictures[i].h; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area(a) > area(b); });
  // Loaded once here, not raced for by the threads.
  if (!imageLibrary(log)) return;
  // The pixel formats of SDL_image's rasters and of ours, held while the threads make and
  // free surfaces of them: SDL shares one record of a format among its surfaces, made by
  // the first and freed by the last under a lock of its own that a ThreadSanitizer run
  // cannot see; held here, it is neither made nor freed by the threads.
  SDL_PixelFormat* held[] = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k = next++; k < order.size(); k = next++) {
      SvgRaster& p = pictures[order[k]];
      p.surface = rasteriseSvg(*p.svg, p.w, p.h, log);
      p.opaque = p.surface && allOpaque(static_cast<const std::uint32_t*>(p.surface->pixels), p.surface->pitch / 4,
                                        p.surface->w, p.surface->h);
    }
  };
#ifdef CROSSTOWN_NO_THREADS
  (void)threads;  // a build without threads rasterises every picture itself
  work();
#else
  // SDL's own threads, as SDL_image keeps its error text in a record a thread of SDL's
  // frees when it ends, and one of ours would leave behind.
  std::function<void()> job = work;
  auto run = [](void* data) -> int {
    (*static_cast<std::function<void()>*>(data))();
    return 0;
  };
  std::vector<SDL_Thread*> helpers;
  for (std::size_t i = 1; i < std::min(threads, order.size()); ++i)
    if (SDL_Thread* t = SDL_CreateThread(run, "rasterise", &job)) helpers.push_back(t);
  work();
  for (SDL_Thread* t : helpers) SDL_WaitThread(t, nullptr);
#endif
  for (SDL_PixelFormat* f : held) SDL_FreeFormat(f);
}

}  // namespace ct
