#include "platform/sdl/svg_rasters.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/sdl/image_library.h"
#include "platform/sdl/raster_store.h"

namespace ct {

namespace {

struct ViewBox {
  double x, y, w, h;
};

// An attribute of a tag: its name and value, and where it lies in the text with the
// space before it.
struct Attribute {
  std::string_view name, value;
  std::size_t begin, end;
};

// The attributes of the tag that opens at `open` (its '<'), and where it ends (its '>').
std::vector<Attribute> attributes(std::string_view text, std::size_t open, std::size_t& close) {
  std::vector<Attribute> found;
  std::size_t i = text.find_first_of(" \t\r\n/>", open);
  while (i < text.size()) {
    const std::size_t begin = i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] == '>' || text[i] == '/') break;
    const std::size_t name = i;
    while (i < text.size() && text[i] != '=' && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    }
    const std::size_t nameEnd = i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '=') break;
    i = text.find_first_not_of(" \t\r\n", i + 1);
    if (i == std::string_view::npos || (text[i] != '"' && text[i] != '\'')) break;
    const std::size_t valueEnd = text.find(text[i], i + 1);
    if (valueEnd == std::string_view::npos) break;
    found.push_back({text.substr(name, nameEnd - name), text.substr(i + 1, valueEnd - i - 1), begin, valueEnd + 1});
    i = valueEnd + 1;
  }
  close = text.find('>', i);
  return found;
}

// The first numbers of a value, separated by spaces or commas.
std::vector<double> numbers(std::string_view value) {
  std::string text(value);
  std::vector<double> out;
  const char* at = text.c_str();
  for (;;) {
    while (*at == ' ' || *at == ',' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    if (end == at) return out;
    out.push_back(v);
    at = end;
  }
}

// A band of rows, as ARGB8888, into its rows of `into` (a w x h surface).
bool rasteriseRows(const ImageLibrary& image, const std::string& svg, SDL_Surface* into, int top, int bottom) {
  const std::string text = svgRows(svg, into->w, into->h, top, bottom);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  SDL_Surface* raw = rw ? image.LoadSizedSVG_RW(rw, into->w, bottom - top) : nullptr;
  if (rw) SDL_RWclose(rw);
  bool done = raw && raw->w == into->w && raw->h == bottom - top &&
              SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch, SDL_PIXELFORMAT_ARGB8888,
                                static_cast<Uint8*>(into->pixels) + std::ptrdiff_t(top) * into->pitch, into->pitch) == 0;
  if (raw) SDL_FreeSurface(raw);
  return done;
}

bool opaqueRows(const SDL_Surface* argb, int top, int bottom) {
  const auto* pixels = static_cast<const std::uint32_t*>(argb->pixels);
  return allOpaque(pixels + std::ptrdiff_t(top) * (argb->pitch / 4), argb->pitch / 4, argb->w, bottom - top);
}

// A picture SDL_image is left to size itself, its root being of no size: converted.
SDL_Surface* asItComes(const ImageLibrary& image, const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* raw = rw ? image.LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  return argb;
}

bool fits(const std::string& svg, int w, int h) { return w > 0 && h > 0 && !svgRows(svg, w, h, 0, h).empty(); }

SDL_Surface* newRaster(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

}  // namespace

std::string svgRows(const std::string& svg, int w, int h, int top, int bottom) {
  std::size_t open = svg.find("<svg");
  while (open != std::string::npos && open + 4 < svg.size() && !std::isspace(static_cast<unsigned char>(svg[open + 4])) &&
         svg[open + 4] != '>' && svg[open + 4] != '/') {
    open = svg.find("<svg", open + 4);
  }
  if (open == std::string::npos) return {};
  std::size_t close = 0;
  const std::vector<Attribute> found = attributes(svg, open, close);
  if (close == std::string::npos) return {};
  std::optional<ViewBox> view;
  double width = 0, height = 0;
  for (const Attribute& a : found) {
    std::vector<double> v = numbers(a.value);
    if (a.name == "viewBox" && v.size() == 4 && v[2] > 0 && v[3] > 0) view = ViewBox{v[0], v[1], v[2], v[3]};
    if (a.name == "width" && !v.empty()) width = v[0];
    if (a.name == "height" && !v.empty()) height = v[0];
  }
  if (!view && width > 0 && height > 0) view = ViewBox{0, 0, width, height};
  if (!view || w <= 0 || h <= 0 || top < 0 || bottom > h || top >= bottom) return {};
  // The root's other attributes (its namespaces, its style) as they were.
  std::string out = svg.substr(0, open + 4);
  std::size_t from = open + 4;
  for (const Attribute& a : found) {
    if (a.name != "width" && a.name != "height" && a.name != "viewBox" && a.name != "preserveAspectRatio") continue;
    out.append(svg, from, a.begin - from);
    from = a.end;
  }
  out.append(svg, from, close - from);
  const double scale = view->h / double(h);
  char root[256];
  std::snprintf(root, sizeof root, " width=\"%d\" height=\"%d\" viewBox=\"%.17g %.17g %.17g %.17g\" preserveAspectRatio=\"none\"",
                w, bottom - top, view->x, view->y + scale * top, view->w, scale * (bottom - top));
  // A root that closes itself ("/>") keeps its slash after the new attributes.
  if (out.back() == '/') out.insert(out.size() - 1, root);
  else out += root;
  out.append(svg, close, std::string::npos);
  return out;
}

std::vector<int> bandRows(int w, int h) {
  const long pixels = long(std::max(w, 1)) * std::max(h, 1);
  const int bands = int(std::clamp((pixels + kBandPixels - 1) / kBandPixels, 1L, long(std::max(h, 1))));
  std::vector<int> rows;
  for (int k = 0; k <= bands; ++k) rows.push_back(int(long(h) * k / bands));
  return rows;
}

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h, Log* log) {
  const ImageLibrary* image = imageLibrary(log);
  if (!image) return nullptr;
  if (!fits(svg, w, h)) return asItComes(*image, svg, w, h);
  SDL_Surface* raster = newRaster(w, h);
  const std::vector<int> rows = bandRows(w, h);
  for (std::size_t k = 0; raster && k + 1 < rows.size(); ++k) {
    if (rasteriseRows(*image, svg, raster, rows[k], rows[k + 1])) continue;
    SDL_FreeSurface(raster);
    raster = nullptr;
  }
  return raster;
}

void rasteriseSideBySide(std::vector<SvgRaster>& pictures, std::size_t threads, Log* log) {
  // Loaded once here, not raced for by the threads.
  const ImageLibrary* image = imageLibrary(log);
  if (!image) return;
  // The pixel formats of SDL_image's rasters and of ours, held while the threads make and
  // free surfaces of them: SDL shares one record of a format among its surfaces, made by
  // the first and freed by the last under a lock of its own that a ThreadSanitizer run
  // cannot see; held here, it is neither made nor freed by the threads.
  SDL_PixelFormat* held[] = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
  // Every band of every picture; a picture of no size as SDL_image makes it, whole.
  struct Band {
    std::size_t picture;
    int top, bottom;  // both 0: the picture as it comes
    bool done = false, opaque = false;
  };
  std::vector<Band> bands;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SvgRaster& p = pictures[i];
    if (!fits(*p.svg, p.w, p.h)) {
      bands.push_back({i, 0, 0});
      continue;
    }
    p.surface = newRaster(p.w, p.h);
    const std::vector<int> rows = bandRows(p.w, p.h);
    for (std::size_t k = 0; p.surface && k + 1 < rows.size(); ++k) bands.push_back({i, rows[k], rows[k + 1]});
  }
  auto area = [&](const Band& b) { return long(pictures[b.picture].w) * (b.bottom - b.top); };
  std::stable_sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) { return area(a) > area(b); });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k = next++; k < bands.size(); k = next++) {
      Band& b = bands[k];
      SvgRaster& p = pictures[b.picture];
      if (b.bottom == 0) {
        p.surface = asItComes(*image, *p.svg, p.w, p.h);
        b.done = p.surface != nullptr;
        b.opaque = b.done && opaqueRows(p.surface, 0, p.surface->h);
      } else {
        b.done = rasteriseRows(*image, *p.svg, p.surface, b.top, b.bottom);
        b.opaque = b.done && opaqueRows(p.surface, b.top, b.bottom);
      }
    }
  };
#ifdef CROSSTOWN_NO_THREADS
  (void)threads;  // a build without threads rasterises every band itself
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
  for (std::size_t i = 1; i < std::min(threads, bands.size()); ++i)
    if (SDL_Thread* t = SDL_CreateThread(run, "rasterise", &job)) helpers.push_back(t);
  work();
  for (SDL_Thread* t : helpers) SDL_WaitThread(t, nullptr);
#endif
  for (SvgRaster& p : pictures) p.opaque = p.surface != nullptr;
  for (const Band& b : bands) {
    SvgRaster& p = pictures[b.picture];
    p.opaque = p.opaque && b.opaque;
    if (b.done || !p.surface) continue;
    SDL_FreeSurface(p.surface);
    p.surface = nullptr;
    p.opaque = false;
  }
  for (SDL_PixelFormat* f : held) SDL_FreeFormat(f);
}

}  // namespace ct
