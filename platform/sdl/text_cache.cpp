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
// Labels not drawn for this many frames give their texture back.
constexpr std::uint64_t kForgetAfter = 120;

int outlineFor(int pixels) { return std::max(1, pixels / 14); }

// The text in white over the same text drawn thick in the outline colour.
SDL_Surface* renderOutlined(TTF_Font* font, const char* text, int outline) {
  SDL_Surface* face = TTF_RenderUTF8_Blended(font, text, kWhite);
  if (!face || outline == 0) return face;
  TTF_SetFontOutline(font, outline);
  SDL_Surface* edge = TTF_RenderUTF8_Blended(font, text, kOutline);
  TTF_SetFontOutline(font, 0);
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

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, Log* log)
    : renderer_(renderer), files_(std::move(fonts)), log_(log) {}

TextCache::~TextCache() {
  for (auto& [label, e] : entries_) {
    if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
  }
  if (regular_) TTF_CloseFont(regular_);
  if (bold_) TTF_CloseFont(bold_);
  if (ttfStarted_) TTF_Quit();
}

const TextCache::Rendered& TextCache::get(const TextDraw& d) {
  static const Rendered nothing;
  int pixels = int(std::lround(d.size));
  if (d.text.empty() || pixels < 1) return nothing;
  auto [it, added] = entries_.try_emplace(d.label);
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (added || e.pixels != pixels || e.bold != d.bold || e.outline != d.outline || e.text != d.text) {
    remake(e, d, pixels);
  }
  return e.rendered;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % kForgetAfter != 0) return;
  std::erase_if(entries_, [this](auto& item) {
    const Entry& e = item.second;
    if (frame_ - e.lastUsed < kForgetAfter) return false;
    if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    return true;
  });
}

TTF_Font* TextCache::font(bool bold) {
  TTF_Font*& font = bold ? bold_ : regular_;
  bool& failed = bold ? boldFailed_ : regularFailed_;
  if (font || failed) return font;
  if (!ttfStarted_ && !ttfFailed_) {
    ttfStarted_ = TTF_Init() == 0;
    ttfFailed_ = !ttfStarted_;
    if (ttfFailed_) report(log_, sdlError("TTF_Init failed, labels are not drawn"));
  }
  if (!ttfStarted_) return nullptr;
  const std::string& path = bold ? files_.bold : files_.regular;
  font = TTF_OpenFont(path.c_str(), 48);
  failed = !font;
  if (failed) report(log_, sdlError("cannot open the font " + path + ", its labels are not drawn"));
  return font;
}

void TextCache::remake(Entry& e, const TextDraw& d, int pixels) {
  if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
  e.rendered = {};
  e.text.assign(d.text);
  e.pixels = pixels;
  e.bold = d.bold;
  e.outline = d.outline;
  TTF_Font* f = font(d.bold);
  if (!f) return;
  if (TTF_SetFontSize(f, pixels) != 0) {
    report(log_, sdlError("TTF_SetFontSize"));
    return;
  }
  SDL_Surface* surface = renderOutlined(f, e.text.c_str(), d.outline ? outlineFor(pixels) : 0);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (texture && SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) == 0) {
    e.rendered = {texture, surface->w, surface->h};
    ++created_;
  } else {
    report(log_, sdlError("cannot draw the label \"" + e.text + "\""));
    if (texture) SDL_DestroyTexture(texture);
  }
  if (surface) SDL_FreeSurface(surface);
}

}  // namespace ct
