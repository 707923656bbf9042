// A piece of a stretched picture, drawn from the piece alone, gives the pixels SDL's
// software renderer gives when it stretches the whole picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/soft_quads.h"

namespace ct {
namespace {

constexpr int kFrameW = 160, kFrameH = 120;

// A picture whose every texel differs from its neighbours in colour and alpha, with clear
// and solid patches, so any sample taken from the wrong texels or weighed differently shows.
std::vector<std::uint32_t> picture(int w, int h) {
  std::vector<std::uint32_t> p(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t a = (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 37 + y * 11) % 3 == 0 ? 255 : (x * 29 + y * 53) & 0xff;
      std::uint32_t r = (x * 13 + y * 7) & 0xff, g = (x * 5 + y * 31) & 0xff, b = (x * y + 17) & 0xff;
      p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return p;
}

std::vector<std::uint32_t> background() {
  std::vector<std::uint32_t> f(std::size_t(kFrameW) * kFrameH);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = std::uint32_t(i * 2654435761u) & 0xffffffu;
  return f;
}

struct Case {
  const char* what;
  int w, h;          // the picture
  SDL_Rect to;       // where it is stretched to
  SDL_Rect part;     // the piece, in the picture's texels
  SDL_Color tint;
  bool blend;
};

// The frame as SDL's software renderer draws the whole picture stretched.
std::vector<std::uint32_t> drawnBySdl(const Case& c, const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint32_t> frame = background();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kFrameW, kFrameH, 32, kFrameW * 4,
                                                           SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, c.w, c.h) : nullptr;
  EXPECT_TRUE(t) << SDL_GetError();
  if (t) {
    SDL_UpdateTexture(t, nullptr, pixels.data(), c.w * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    SDL_RenderCopy(r, t, nullptr, &c.to);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
  }
  if (r) SDL_DestroyRenderer(r);
  if (target) SDL_FreeSurface(target);
  return frame;
}

// The frame as drawn from the piece alone, in a page of its own framed by its edge pixels.
std::vector<std::uint32_t> drawnFromPiece(const Case& c, const std::vector<std::uint32_t>& pixels) {
  const int pw = c.part.w + 2, ph = c.part.h + 2;
  std::vector<std::uint32_t> page(std::size_t(pw) * std::size_t(ph));
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const int u = c.part.x + std::clamp(x - 1, 0, c.part.w - 1), v = c.part.y + std::clamp(y - 1, 0, c.part.h - 1);
      page[std::size_t(y) * std::size_t(pw) + std::size_t(x)] = pixels[std::size_t(v) * std::size_t(c.w) + std::size_t(u)];
    }
  }
  std::vector<std::uint32_t> frame = background();
  FramePixels into{frame.data(), kFrameW, kFrameW, kFrameH};
  const StretchedPiece piece{c.to, c.w, c.h, c.part.x, c.part.y, c.part.w, c.part.h, 1, 1};
  drawStretchedPiece(piece, c.tint, c.blend, {page.data(), pw, pw, ph}, {0, 0, kFrameW, kFrameH}, into);
  return frame;
}

// The frame's pixels whose samples all lie in the piece: two texels in from its sides
// (the picture's own sides excepted, where SDL holds to the edge texel).
SDL_Rect exact(const Case& c) {
  auto edges = [](int partAt, int partSize, int whole, int at, int to, int& from, int& end) {
    const double scale = double(to) / whole;
    const int lo = partAt == 0 ? 0 : partAt + 2, hi = partAt + partSize == whole ? whole : partAt + partSize - 2;
    from = at + int(std::ceil(lo * scale));
    end = at + int(std::floor(hi * scale));
  };
  SDL_Rect r{};
  int x1 = 0, y1 = 0;
  edges(c.part.x, c.part.w, c.w, c.to.x, c.to.w, r.x, x1);
  edges(c.part.y, c.part.h, c.h, c.to.y, c.to.h, r.y, y1);
  r.w = x1 - r.x;
  r.h = y1 - r.y;
  return r;
}

TEST(StretchedPiece, DrawsThePixelsSdlStretchesTheWholePictureTo) {
#if !defined(__SSE2__)
  // SDL stretches with another rounding where it has no SSE2 (its NEON and plain
  // versions): the first frame's stretched pieces may then differ by a level from it.
  GTEST_SKIP() << "SDL stretches with its SSE2 version only where the machine has SSE2";
#endif
  constexpr SDL_Color kPlain{255, 255, 255, 255};
  const Case cases[] = {
      {"a little wider, the piece inside", 100, 40, {10, 20, 101, 40}, {30, 5, 40, 30}, kPlain, true},
      {"twice the size, to the right edge", 60, 30, {5, 10, 120, 60}, {35, 0, 25, 30}, kPlain, true},
      {"shrunk, to the bottom edge", 150, 90, {20, 10, 110, 70}, {10, 50, 90, 40}, kPlain, true},
      {"taller only, from the left edge", 50, 50, {30, 0, 50, 110}, {0, 10, 30, 30}, kPlain, true},
      {"off the frame's top left", 120, 80, {-37, -21, 160, 107}, {20, 10, 60, 50}, kPlain, true},
      {"tinted and faded", 90, 60, {12, 8, 133, 77}, {10, 10, 60, 40}, {200, 120, 60, 170}, true},
      {"copied, not blended", 80, 50, {4, 6, 97, 83}, {15, 5, 50, 40}, kPlain, false},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> pixels = picture(c.w, c.h);
    const std::vector<std::uint32_t> sdl = drawnBySdl(c, pixels), ours = drawnFromPiece(c, pixels);
    const SDL_Rect r = exact(c);
    ASSERT_GT(r.w, 4) << c.what;
    ASSERT_GT(r.h, 4) << c.what;
    int differ = 0, compared = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kFrameH); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kFrameW); ++x) {
        const std::size_t i = std::size_t(y) * kFrameW + std::size_t(x);
        differ += (sdl[i] & 0xffffffu) != (ours[i] & 0xffffffu);
        ++compared;
      }
    }
    EXPECT_GT(compared, 100) << c.what;
    EXPECT_EQ(differ, 0) << c.what << ": of " << compared << " pixels";
  }
}

}  // namespace
}  // namespace ct
