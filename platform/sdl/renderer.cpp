// Drawing one frame: begin, sprites and labels in the order given, gathered into
// batches of triangles, end.

#include "platform/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }


// A raster of the drawn size (give or take the rounding of its sides) is put on whole
// pixels at its own size, so it is copied pixel for pixel, not stretched. Halves round
// up on both sides of the screen's edge: tiles a whole number of pixels apart stay
// that far apart, one half off the screen to the left as well.
SDL_FRect placed(const Atlas::Place& p, const SpriteDraw& d) {
  if (std::abs(float(p.w) - d.w) <= 1.5f && std::abs(float(p.h) - d.h) <= 1.5f) {
    return {std::floor(d.x + (d.w - float(p.w)) * 0.5f + 0.5f), std::floor(d.y + (d.h - float(p.h)) * 0.5f + 0.5f),
            float(p.w), float(p.h)};
  }
  return {d.x, d.y, d.w, d.h};
}

// Where a part of a raster of `whole` size lies in the rectangle the raster is drawn
// in, mirrored or not.
SDL_FRect partOf(SDL_FRect drawn, const PixelRect& part, IVec2 whole, bool flipX, bool flipY) {
  const float sx = drawn.w / float(whole.x), sy = drawn.h / float(whole.y);
  const int x = flipX ? whole.x - part.x - part.w : part.x;
  const int y = flipY ? whole.y - part.y - part.h : part.y;
  return {drawn.x + float(x) * sx, drawn.y + float(y) * sy, float(part.w) * sx, float(part.h) * sy};
}

// An upright rectangle on whole pixels, cut toward zero as SDL cuts a rectangle given in
// fractions of a pixel: the pixels it covers are the ones a copy to `r` covered, and a
// label is never smeared across two pixels.
SDL_FRect onWholePixels(SDL_FRect r) { return {std::trunc(r.x), std::trunc(r.y), std::trunc(r.w), std::trunc(r.h)}; }

// The rectangle's corners clockwise from the top left, turned by `angle` degrees
// clockwise about `centre`.
void corners(SDL_FRect r, float angle, SDL_FPoint centre, SDL_FPoint (&at)[4]) {
  at[0] = {r.x, r.y};
  at[1] = {r.x + r.w, r.y};
  at[2] = {r.x + r.w, r.y + r.h};
  at[3] = {r.x, r.y + r.h};
  if (angle == 0.f) return;
  float rad = angle * std::numbers::pi_v<float> / 180.f;
  float cs = std::cos(rad), sn = std::sin(rad);
  for (SDL_FPoint& p : at) {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    p = {centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
  }
}

// One side of the place in the page's coordinates, from the edge where the draw starts
// to the one where it ends (the far one when mirrored). Both lie a thousandth of a pixel
// past their edge in the direction of the draw, so that the software renderer, which
// turns an upright pair of triangles back into a copy of whole pixels, never cuts a
// pixel off when a page's side is not a power of two.
void edges(int at, int size, bool mirrored, int pageSide, float& start, float& end) {
  constexpr float kPast = 1.f / 1024;
  float a = float(at), b = float(at + size), past = kPast;
  if (mirrored) {
    std::swap(a, b);
    past = -kPast;
  }
  start = (a + kPast) / float(pageSide);
  end = (b + past) / float(pageSide);
}

bool untinted(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

}  // namespace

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

void textureCorners(const Atlas::Place& p, bool flipX, bool flipY, SDL_FPoint (&uv)[4]) {
  float u0, u1, v0, v1;
  edges(p.x, p.w, flipX, p.pageW, u0, u1);
  edges(p.y, p.h, flipY, p.pageH, v0, v1);
  uv[0] = {u0, v0};
  uv[1] = {u1, v0};
  uv[2] = {u1, v1};
  uv[3] = {u0, v1};
}

void SdlRenderer::begin(Color clear) {
  current_ = {};
  // Pictures made ahead for this frame count as made in it.
  createdAtBegin_ = texturesCreated() - madeAhead_;
  madeAhead_ = 0;
  sprites_.finishPrepared();
  quads_.clear();
  vertices_.clear();
  ++framesBegun_;
  refreshOutputSize();
  clipped_ = false;
  if (keepFrames_ && keepFrameTexture()) check(SDL_SetRenderTarget(renderer_.get(), frame_), "SDL_SetRenderTarget");
  applyClip(false, {});
  sprites_.holdSizes(framesBegun_ < holdSizesUntil_);
  texts_.holdSizes(framesBegun_ < holdSizesUntil_);
  SDL_Color c = sdlColor(clear);
  check(SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255), "SDL_SetRenderDrawColor");
  check(SDL_RenderClear(renderer_.get()), "SDL_RenderClear");
}

// The frame is drawn into a texture of the output's size, so that the last frame can be
// read back for a screenshot after it was shown.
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
  std::uint64_t made = texturesCreated();
  SpriteCache::Drawable picture = sprites_.texture(d.image, d.w, d.h);
  if (texturesCreated() != made) drawWaiting();
  if (!picture.place) {
    solid(d, kMissingPicture);
    return;
  }
  SDL_Color c = sdlColor(d.color);
  // An opaque picture drawn whole is copied, not blended: the same pixels, far cheaper.
  SDL_BlendMode blend = picture.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const Atlas::Place& raster = picture.place;
  SDL_FRect dst;
  if (!picture.part.empty()) {
    Atlas::Place whole = raster;
    whole.w = picture.whole.x;
    whole.h = picture.whole.y;
    dst = placed(whole, d);
  } else {
    dst = picture.stretched ? SDL_FRect{std::trunc(d.x), std::trunc(d.y), float(raster.w), float(raster.h)}
                            : placed(raster, d);
  }
  if (d.angle == 0.f) dst = onWholePixels(dst);
  const SDL_FPoint centre{dst.x + d.pivotX, dst.y + d.pivotY};
  if (!picture.part.empty()) dst = partOf(dst, picture.part, picture.whole, d.flipX, d.flipY);
  SDL_FPoint at[4], uv[4];
  corners(dst, d.angle, centre, at);
  textureCorners(picture.place, d.flipX, d.flipY, uv);
  // Copied texel for texel, it may be cut to what later pictures leave of it.
  bool texelForPixel = d.angle == 0.f && dst.w == float(raster.w) && dst.h == float(raster.h) && untinted(c);
  quad(raster.texture, blend, at, uv, c, texelForPixel ? raster : Atlas::Place{}, d.flipX, d.flipY);
}

void SdlRenderer::solid(const SpriteDraw& d, Color color) {
  SDL_FRect r{d.x, d.y, d.w, d.h};
  if (d.angle == 0.f) {
    // A sliver thinner than a pixel still shows, a pixel wide, as a filled rectangle does.
    r = onWholePixels(r);
    r.w = std::max(r.w, 1.f);
    r.h = std::max(r.h, 1.f);
  }
  SDL_FPoint at[4];
  corners(r, d.angle, {d.x + d.pivotX, d.y + d.pivotY}, at);
  static constexpr SDL_FPoint kNoTexture[4]{};
  quad(nullptr, SDL_BLENDMODE_BLEND, at, kNoTexture, sdlColor(color));
}

void SdlRenderer::text(const TextDraw& d) {
  if (d.color.a <= 0.f) return;
  // A label made now takes a place no quad of this frame is drawn from: its old text's
  // place is given back only after, and a label is drawn once a frame.
  const TextCache::Rendered& r = texts_.get(d);
  if (!r.place) return;
  // Rendered at another size while the label's size settles: scaled to the size asked.
  float scale = r.pixels == int(std::lround(d.size)) ? 1.f : d.size / float(r.pixels);
  float w = float(r.place.w) * scale, h = float(r.place.h) * scale;
  float x = d.x;
  if (d.align == Align::Center) x += (d.w - w) * 0.5f;
  if (d.align == Align::Right) x += d.w - w;
  SDL_FPoint at[4], uv[4];
  corners(onWholePixels({x, d.y + (d.h - h) * 0.5f, w, h}), 0, {}, at);
  textureCorners(r.place, false, false, uv);
  quad(r.place.texture, SDL_BLENDMODE_BLEND, at, uv, sdlColor(d.color));
}

void SdlRenderer::quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint (&at)[4],
                       const SDL_FPoint (&uv)[4], SDL_Color color, const Atlas::Place& raster, bool flipX,
                       bool flipY) {
  // Nothing of it on the screen: no pixel to draw, no place in the frame.
  auto [left, right] = std::minmax({at[0].x, at[1].x, at[2].x, at[3].x});
  auto [top, bottom] = std::minmax({at[0].y, at[1].y, at[2].y, at[3].y});
  if (right <= 0 || bottom <= 0 || left >= float(size_.x) || top >= float(size_.y)) return;
  bool upright = false;
  SDL_Rect bounds = quadBounds(at, size_, upright);
  if (clipped_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return;
  // Copied without blending, upright on whole pixels, a picture paints every pixel of
  // its rectangle; one clipped paints only some, and is drawn whole or not at all.
  bool cover = texture && blend == SDL_BLENDMODE_NONE && upright && !clipped_;
  bool cuttable = upright && !clipped_;
  quads_.push_back({texture, blend, bounds, cover, cuttable ? raster : Atlas::Place{}, flipX, flipY, false,
                    !texture && cuttable, clipped_, clip_});
  for (int i = 0; i < 4; ++i) vertices_.push_back({at[i], color, uv[i]});
  // Two triangles sharing the diagonal from the top left: an upright pair is one copy
  // of a rectangle to the software renderer.
  if (indices_.size() < quads_.size() * 6) {
    int first = int(indices_.size() / 6) * 4;
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
  }
}

void SdlRenderer::drawWaiting() {
  std::size_t open = quads_.size();
  while (open > 0 && quads_[open - 1].texture == quads_.back().texture) --open;
  if (open > 0) drawQuads(open);
}

void SdlRenderer::drawQuads(std::size_t count) {
  if (!drawHidden_) {
    Occlusion::Hidden hidden = occlusion_.hide(quads_.data(), count, vertices_.data());
    current_.leftOut += hidden.leftOut;
    current_.cut += hidden.cut;
  }
  for (const Batches::Batch& b : batches_.order(quads_, vertices_, count)) flush(b);
  quads_.erase(quads_.begin(), quads_.begin() + std::ptrdiff_t(count));
  vertices_.erase(vertices_.begin(), vertices_.begin() + std::ptrdiff_t(count * 4));
}

// A batch is one draw call.
void SdlRenderer::flush(const Batches::Batch& b) {
  if (b.first >= b.end) return;
  ++current_.drawCalls;
  const FrameQuad& q = quads_[std::size_t(b.first)];
  applyClip(q.clipped, q.clip);
  SDL_Texture* texture = q.texture;
  if (texture) check(SDL_SetTextureBlendMode(texture, b.blend), "SDL_SetTextureBlendMode");
  check(SDL_RenderGeometry(renderer_.get(), texture, vertices_.data() + std::size_t(b.first) * 4, (b.end - b.first) * 4,
                           indices_.data(), (b.end - b.first) * 6),
        "SDL_RenderGeometry");
}

void SdlRenderer::setClip(std::optional<ScreenRect> clip) {
  clipped_ = clip.has_value();
  if (!clip) return;
  // On whole pixels, as SDL clips.
  const int left = int(std::lround(clip->x)), top = int(std::lround(clip->y));
  clip_ = {left, top, std::max(0, int(std::lround(clip->x + clip->w)) - left),
           std::max(0, int(std::lround(clip->y + clip->h)) - top)};
}

void SdlRenderer::applyClip(bool clipped, const SDL_Rect& clip) {
  if (clipped == sdlClipped_ && (!clipped || SDL_RectEquals(&clip, &sdlClip_))) return;
  check(SDL_RenderSetClipRect(renderer_.get(), clipped ? &clip : nullptr), "SDL_RenderSetClipRect");
  sdlClipped_ = clipped;
  sdlClip_ = clip;
}

void SdlRenderer::end() {
  drawQuads(quads_.size());
  applyClip(false, {});
  if (frame_ && SDL_GetRenderTarget(renderer_.get()) == frame_) {
    check(SDL_SetRenderTarget(renderer_.get(), nullptr), "SDL_SetRenderTarget");
    check(SDL_RenderCopy(renderer_.get(), frame_, nullptr, nullptr), "SDL_RenderCopy");
  }
  SDL_RenderPresent(renderer_.get());
  sprites_.endFrame();
  texts_.endFrame();
  current_.texturesCreated = texturesCreated() - createdAtBegin_;
  current_.pages = atlas_.pages();
  last_ = current_;
}

void SdlRenderer::settle() {
  sprites_.waitForSaver();
  sprites_.waitForRemake();
}

bool SdlRenderer::screenshot(const std::string& path, std::string& error) {
  if (!keepFrames_) {
    error = "this window was opened without keeping its frames for screenshots";
    return false;
  }
  if (!frame_) {
    error = "no frame has been drawn yet";
    return false;
  }
  int w = 0, h = 0;
  if (SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) != 0) {
    error = sdlError("SDL_QueryTexture");
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  bool read = shot && SDL_SetRenderTarget(renderer_.get(), frame_) == 0 &&
              SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
  if (!read) error = sdlError("cannot read the frame back");
  check(SDL_SetRenderTarget(renderer_.get(), nullptr), "SDL_SetRenderTarget");
  bool saved = read && savePng(shot, path, error);
  if (shot) SDL_FreeSurface(shot);
  return saved;
}

}  // namespace ct
