#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
// Near black with a touch of blue, so tinted text keeps a dark edge over the street.
constexpr SDL_Color kOutline{12, 14, 24, 255};
// Labels not drawn for this many frames give their place in the atlas back.
constexpr std::uint64_t kForgetAfter = 120;
// A new size held this many frames running is rendered at that size.
constexpr int kSteadyFrames = 3;

int outlineFor(int pixels) { return std::max(1, pixels / 14); }

// The text in white over the same text drawn thick in the outline colour.
SDL_Surface* renderOutlined(TTF_Font* plain, TTF_Font* outlined, const char* text, int outline) {
  SDL_Surface* face = TTF_RenderUTF8_Blended(plain, text, kWhite);
  if (!face || !outlined) return face;
  SDL_Surface* edge = TTF_RenderUTF8_Blended(outlined, text, kOutline);
  if (!edge) {
    SDL_FreeSurface(face);
    return nullptr;
  }
  SDL_Rect at{outline, outline, face->w, face->h};
  if (SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND) != 0 || SDL_BlitSurface(face, nullptr, edge, &at) != 0) {
    SDL_FreeSurface(edge);
    edge = nullptr;
  }
  SDL_FreeSurface(face);
  return edge;
}

}  // namespace

TextCache::TextCache(Atlas& atlas, FontFiles fonts, Log* log, PhaseTimes* phases)
    : atlas_(atlas), files_(std::move(fonts)), log_(log), phases_(phases) {}

TextCache::~TextCache() {
  for (auto& [label, e] : entries_) atlas_.remove(e.rendered.place);
  for (Face& f : faces_) {
    TTF_CloseFont(f.outlined);
    TTF_CloseFont(f.plain);
  }
  if (ttfStarted_) TTF_Quit();
}

const TextCache::Rendered& TextCache::get(const TextDraw& d) {
  static const Rendered nothing;
  int pixels = int(std::lround(d.size));
  if (d.text.empty() || pixels < 1) return nothing;
  auto [it, added] = entries_.try_emplace(d.label);
  Entry& e = it->second;
  e.lastUsed = frame_;
  bool same = !added && e.bold == d.bold && e.outline == d.outline && e.text == d.text;
  if (same && (e.pixels == pixels || stillSettling(e, pixels))) return e.rendered;
  remake(e, d, pixels);
  return e.rendered;
}

// True while a new size is near the rendered one and has not yet held for a few frames.
bool TextCache::stillSettling(Entry& e, int pixels) {
  if (!e.rendered.place || pixels > e.pixels * 6 / 5 || pixels < e.pixels * 5 / 6) return false;
  if (e.askedPixels != pixels || e.askedLast + 1 < frame_) {
    e.askedPixels = pixels;
    e.askedFrames = 1;
  } else if (e.askedLast + 1 == frame_) {
    ++e.askedFrames;
  }
  e.askedLast = frame_;
  return e.askedFrames < kSteadyFrames;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % kForgetAfter != 0) return;
  std::erase_if(entries_, [this](auto& item) {
    const Entry& e = item.second;
    if (frame_ - e.lastUsed < kForgetAfter) return false;
    atlas_.remove(e.rendered.place);
    return true;
  });
}

const TextCache::FontFile* TextCache::file(bool bold) {
  FontFile& f = bold ? bold_ : regular_;
  if (f.failed || !f.bytes.empty()) return f.failed ? nullptr : &f;
  if (!ttfStarted_ && !ttfFailed_) {
    ttfStarted_ = TTF_Init() == 0;
    ttfFailed_ = !ttfStarted_;
    if (ttfFailed_) report(log_, sdlError("TTF_Init failed, labels are not drawn"));
  }
  const std::string& path = bold ? files_.bold : files_.regular;
  std::size_t size = 0;
  SDL_RWops* rw = ttfStarted_ ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
  void* bytes = rw ? SDL_LoadFile_RW(rw, &size, 1) : nullptr;
  if (!bytes || size == 0) {
    if (ttfStarted_) report(log_, sdlError("cannot read the font " + path + ", its labels are not drawn"));
    f.failed = true;
    return nullptr;
  }
  f.bytes.assign(static_cast<const char*>(bytes), size);
  SDL_free(bytes);
  return &f;
}

TTF_Font* TextCache::open(const FontFile& f, int pixels, int outline) {
  SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
  if (!font) {
    report(log_, sdlError("TTF_OpenFontRW"));
    return nullptr;
  }
  TTF_SetFontOutline(font, outline);
  return font;
}

const TextCache::Face* TextCache::face(bool bold, int pixels) {
  for (Face& f : faces_) {
    if (f.bold == bold && f.pixels == pixels) {
      f.lastUsed = frame_;
      return &f;
    }
  }
  const FontFile* ff = file(bold);
  if (!ff) return nullptr;
  TTF_Font* plain = open(*ff, pixels, 0);
  TTF_Font* outlined = plain ? open(*ff, pixels, outlineFor(pixels)) : nullptr;
  if (!outlined) {
    if (plain) TTF_CloseFont(plain);
    return nullptr;
  }
  if (faces_.size() >= kMaxFaces) {
    auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                   [](const Face& a, const Face& b) { return a.lastUsed < b.lastUsed; });
    TTF_CloseFont(oldest->outlined);
    TTF_CloseFont(oldest->plain);
    faces_.erase(oldest);
  }
  faces_.push_back({bold, pixels, plain, outlined, frame_});
  return &faces_.back();
}

// The old rendering is given back after the new one is placed, so that a page holding
// only this label is not let go and made again.
void TextCache::remake(Entry& e, const TextDraw& d, int pixels) {
  Atlas::Place old = e.rendered.place;
  render(e, d, pixels);
  atlas_.remove(old);
}

void TextCache::render(Entry& e, const TextDraw& d, int pixels) {
  e.rendered = {};
  e.text.assign(d.text);
  e.pixels = pixels;
  e.bold = d.bold;
  e.outline = d.outline;
  const Face* f = face(d.bold, pixels);
  if (!f) return;
  SDL_Surface* surface = nullptr;
  SDL_Surface* argb = nullptr;
  {
    PhaseTimer rendering(phases_, Phase::Labels);
    surface = renderOutlined(f->plain, d.outline ? f->outlined : nullptr, e.text.c_str(), outlineFor(pixels));
    argb = surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888
               ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)
               : surface;
  }
  Atlas::Place place;
  if (argb) {
    PhaseTimer packing(phases_, Phase::Atlas);
    place = atlas_.add(argb);
  }
  if (place) {
    e.rendered = {place, pixels};
    ++created_;
  } else {
    report(log_, sdlError("cannot draw the label \"" + e.text + "\""));
  }
  if (argb && argb != surface) SDL_FreeSurface(argb);
  if (surface) SDL_FreeSurface(surface);
}

}  // namespace ct
