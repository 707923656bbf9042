// Drawing one frame: begin, sprites and labels in the order given, end.

#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

SDL_RendererFlip flipOf(const SpriteDraw& d) {
  return SDL_RendererFlip((d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0));
}

// A negative width or height is a mirror image: the same rectangle, flipped.
SpriteDraw normalised(SpriteDraw d) {
  if (d.w < 0) {
    d.x += d.w;
    d.pivotX -= d.w;
    d.w = -d.w;
    d.flipX = !d.flipX;
  }
  if (d.h < 0) {
    d.y += d.h;
    d.pivotY -= d.h;
    d.h = -d.h;
    d.flipY = !d.flipY;
  }
  return d;
}

// A raster of the drawn size (give or take the rounding of its sides) is put on whole
// pixels at its own size, so it is copied pixel for pixel, not stretched.
SDL_FRect placed(SDL_Texture* texture, const SpriteDraw& d) {
  int w = 0, h = 0;
  bool known = SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0;
  if (known && std::abs(float(w) - d.w) <= 1.5f && std::abs(float(h) - d.h) <= 1.5f) {
    return {std::round(d.x + (d.w - float(w)) * 0.5f), std::round(d.y + (d.h - float(h)) * 0.5f), float(w), float(h)};
  }
  return {d.x, d.y, d.w, d.h};
}

}  // namespace

void SdlRenderer::begin(Color clear) {
  current_ = {};
  createdAtBegin_ = texturesCreated();
  if (!surface_) {
    refreshOutputSize();
    if (keepFrameTexture()) check(SDL_SetRenderTarget(renderer_.get(), frame_), "SDL_SetRenderTarget");
  }
  SDL_Color c = sdlColor(clear);
  check(SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255), "SDL_SetRenderDrawColor");
  check(SDL_RenderClear(renderer_.get()), "SDL_RenderClear");
}

// The window's frame is drawn into a texture of the window's size, so that the last
// frame can be read back for a screenshot after it was shown.
bool SdlRenderer::keepFrameTexture() {
  int w = 0, h = 0;
  if (frame_ && SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) == 0 && w == size_.x && h == size_.y) {
    return true;
  }
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, size_.x, size_.y);
  if (!frame_) report(log_, sdlError("cannot keep the frame for screenshots (SDL_CreateTexture)"));
  return frame_ != nullptr;
}

void SdlRenderer::sprite(const SpriteDraw& given) {
  if (given.color.a <= 0.f || given.w == 0.f || given.h == 0.f) return;
  SpriteDraw d = normalised(given);
  if (d.image.empty()) {
    solid(d, d.color);
    return;
  }
  SpriteCache::Drawable picture = sprites_.texture(d.image, d.w, d.h);
  SDL_Texture* texture = picture.texture;
  if (!texture) {
    solid(d, kMissingPicture);
    return;
  }
  SDL_Color c = sdlColor(d.color);
  check(SDL_SetTextureColorMod(texture, c.r, c.g, c.b), "SDL_SetTextureColorMod");
  check(SDL_SetTextureAlphaMod(texture, c.a), "SDL_SetTextureAlphaMod");
  // An opaque picture drawn whole is copied, not blended: the same pixels, far cheaper.
  SDL_BlendMode blend = picture.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  check(SDL_SetTextureBlendMode(texture, blend), "SDL_SetTextureBlendMode");
  SDL_FRect dst = placed(texture, d);
  SDL_RendererFlip flip = flipOf(d);
  if (d.angle == 0.f && flip == SDL_FLIP_NONE) {
    check(SDL_RenderCopyF(renderer_.get(), texture, nullptr, &dst), "SDL_RenderCopyF");
  } else {
    SDL_FPoint centre{d.pivotX, d.pivotY};
    check(SDL_RenderCopyExF(renderer_.get(), texture, nullptr, &dst, d.angle, &centre, flip), "SDL_RenderCopyExF");
  }
  ++current_.drawCalls;
}

void SdlRenderer::solid(const SpriteDraw& d, Color color) {
  SDL_Color c = sdlColor(color);
  if (d.angle == 0.f) {
    SDL_FRect rect{d.x, d.y, d.w, d.h};
    check(SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a), "SDL_SetRenderDrawColor");
    check(SDL_RenderFillRectF(renderer_.get(), &rect), "SDL_RenderFillRectF");
  } else {
    // A turned rectangle: two triangles about the pivot, clockwise on screen.
    float rad = d.angle * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float cx = d.x + d.pivotX, cy = d.y + d.pivotY;
    const float corners[4][2] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      float dx = corners[i][0] - cx, dy = corners[i][1] - cy;
      v[i] = {{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}, c, {0, 0}};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    check(SDL_RenderGeometry(renderer_.get(), nullptr, v, 4, kIndices, 6), "SDL_RenderGeometry");
  }
  ++current_.drawCalls;
}

void SdlRenderer::text(const TextDraw& d) {
  if (d.color.a <= 0.f) return;
  const TextCache::Rendered& r = texts_.get(d);
  if (!r.texture) return;
  // Rendered at another size while the label's size settles: scaled to the size asked.
  float scale = r.pixels == int(std::lround(d.size)) ? 1.f : d.size / float(r.pixels);
  float w = float(r.w) * scale, h = float(r.h) * scale;
  float x = d.x;
  if (d.align == Align::Center) x += (d.w - w) * 0.5f;
  if (d.align == Align::Right) x += d.w - w;
  SDL_FRect dst{x, d.y + (d.h - h) * 0.5f, w, h};
  SDL_Color c = sdlColor(d.color);
  check(SDL_SetTextureColorMod(r.texture, c.r, c.g, c.b), "SDL_SetTextureColorMod");
  check(SDL_SetTextureAlphaMod(r.texture, c.a), "SDL_SetTextureAlphaMod");
  check(SDL_RenderCopyF(renderer_.get(), r.texture, nullptr, &dst), "SDL_RenderCopyF");
  ++current_.drawCalls;
}

void SdlRenderer::end() {
  if (frame_ && SDL_GetRenderTarget(renderer_.get()) == frame_) {
    check(SDL_SetRenderTarget(renderer_.get(), nullptr), "SDL_SetRenderTarget");
    check(SDL_RenderCopy(renderer_.get(), frame_, nullptr, nullptr), "SDL_RenderCopy");
  }
  SDL_RenderPresent(renderer_.get());
  sprites_.endFrame();
  texts_.endFrame();
  current_.texturesCreated = texturesCreated() - createdAtBegin_;
  last_ = current_;
}

bool SdlRenderer::screenshot(const std::string& path, std::string& error) {
  SDL_Surface* shot = surface_.get();
  if (!surface_) {
    if (!frame_) {
      error = "no frame has been drawn yet";
      return false;
    }
    int w = 0, h = 0;
    if (SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) != 0) {
      error = sdlError("SDL_QueryTexture");
      return false;
    }
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    bool read = shot && SDL_SetRenderTarget(renderer_.get(), frame_) == 0 &&
                SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
    if (!read) error = sdlError("cannot read the frame back");
    check(SDL_SetRenderTarget(renderer_.get(), nullptr), "SDL_SetRenderTarget");
    if (!read) {
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  bool saved = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!saved) error = sdlError("IMG_SavePNG " + path);
  if (shot != surface_.get()) SDL_FreeSurface(shot);
  return saved;
}

}  // namespace ct
