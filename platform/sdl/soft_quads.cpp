#include "platform/sdl/soft_quads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ct {

namespace {

using Pixel = std::uint32_t;

bool upright(const SDL_Vertex* q) {
  return q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
         q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x &&
         q[0].position.x < q[1].position.x && q[0].position.y < q[3].position.y;
}

bool untinted(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// The texel rectangle a quad's corners name, as SDL cuts it for a copy.
SDL_Rect texels(const SDL_Vertex* q, const PagePixels& page) {
  int x = int(q[0].tex_coord.x * float(page.w)), y = int(q[0].tex_coord.y * float(page.h));
  return {x, y, int(q[2].tex_coord.x * float(page.w)) - x, int(q[2].tex_coord.y * float(page.h)) - y};
}

// Two pixels mixed, `f` of 256 parts of `b`: two channels at a time.
Pixel mix(Pixel a, Pixel b, Pixel f) {
  Pixel rb = (((a & 0xff00ffu) * (256 - f) + (b & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  Pixel ag = ((((a >> 8) & 0xff00ffu) * (256 - f) + ((b >> 8) & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  return rb | (ag << 8);
}

// A picture's pixel drawn over the frame's as SDL draws it, to the bit: the tint scales
// each channel, and a blend scales the colour by its alpha and the frame by what is left.
struct Ink {
  Pixel r, g, b, a;
  bool plain, blend;
  bool keep = false;  // into a picture: the tinted sample, its alpha too
  Pixel operator()(Pixel s, Pixel d) const {
    if (keep && plain) return s;
    Pixel sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff, sa = s >> 24;
    if (!plain) {
      sr = sr * r / 255;
      sg = sg * g / 255;
      sb = sb * b / 255;
      sa = sa * a / 255;
    }
    if (keep) return sa << 24 | sr << 16 | sg << 8 | sb;
    if (!blend || sa == 255) return sr << 16 | sg << 8 | sb;
    sr = sr * sa / 255 + (255 - sa) * ((d >> 16) & 0xff) / 255;
    sg = sg * sa / 255 + (255 - sa) * ((d >> 8) & 0xff) / 255;
    sb = sb * sa / 255 + (255 - sa) * (d & 0xff) / 255;
    return sr << 16 | sg << 8 | sb;
  }
};

void copy(const SDL_Vertex* q, const PagePixels& page, FramePixels& frame) {
  SDL_Rect from = texels(q, page);
  int x = int(q[0].position.x), y = int(q[0].position.y);
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + from.w, frame.w), y1 = std::min(y + from.h, frame.h);
  for (int row = y0; row < y1; ++row) {
    const Pixel* s = page.pixels + std::ptrdiff_t(from.y + row - y) * page.pitch + from.x + (x0 - x);
    Pixel* d = frame.pixels + std::ptrdiff_t(row) * frame.pitch;
    for (int col = x0; col < x1; ++col) d[col] = *s++ & 0xffffffu;
  }
}

// Whole numbers below and above, without the library's calls (the frame's coordinates
// are far inside an int's range, and kept there).
int below(double a) {
  a = std::clamp(a, -1e7, 1e7);
  int i = int(a);
  return i - (a < double(i));
}
int above(double a) { return -below(-a); }

// The pixels x of a row whose centres give 0 <= f0 + step * x < 1, within [lo, hi).
void within(double f0, double step, int& lo, int& hi) {
  if (step == 0) {
    if (f0 < 0 || f0 >= 1) hi = lo;
    return;
  }
  double a = -f0 / step, b = (1 - f0) / step;
  if (step > 0) {
    lo = std::max(lo, above(a));
    hi = std::min(hi, above(b));
  } else {
    lo = std::max(lo, below(b) + 1);
    hi = std::min(hi, below(a) + 1);
  }
}

// In 1/65536 of a texel, rounded.
long long fixed(double texels) {
  double a = std::clamp(texels * 65536 + 0.5, -1e15, 1e15);
  auto i = static_cast<long long>(a);
  return i - (a < double(i));
}

// An untinted pixel over the frame's, to the bit as SDL's own blitter blends it.
Pixel plainOver(Pixel s, Pixel d) {
  Pixel a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s & 0xffffffu;
  Pixel rb = (((s & 0xff00ffu) * a >> 8) & 0xff00ffu) + (((d & 0xff00ffu) * (255 - a) >> 8) & 0xff00ffu);
  Pixel g = (((s >> 8) & 0xff) * a >> 8) + (((d >> 8) & 0xff) * (255 - a) >> 8);
  return rb | g << 8;
}

// A row of an untinted picture over the frame: four pixels at a time where all four
// are clear (the most of a limb's or a label's rectangle) or all solid.
void plainRow(const Pixel* from, Pixel* to, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Pixel a = from[i], b = from[i + 1], c = from[i + 2], e = from[i + 3];
    if (((a | b | c | e) >> 24) == 0) continue;
    if (((a & b & c & e) >> 24) == 255) {
      to[i] = a & 0xffffffu;
      to[i + 1] = b & 0xffffffu;
      to[i + 2] = c & 0xffffffu;
      to[i + 3] = e & 0xffffffu;
      continue;
    }
    for (int k = i; k < i + 4; ++k) to[k] = plainOver(from[k], to[k]);
  }
  for (; i < n; ++i) to[i] = plainOver(from[i], to[i]);
}

// Upright at its own size, on whole pixels: each pixel is one texel, read to the right
// (`step` 1) or, mirrored, to the left (-1).
void alignedRow(const Pixel* from, int step, Pixel* to, int n, const Ink& ink) {
  if (ink.plain && ink.blend && !ink.keep && step == 1) return plainRow(from, to, n);
  for (int i = 0; i < n; ++i, from += step) {
    Pixel p = *from;
    if (!ink.blend || (p >> 24) != 0) to[i] = ink(p, to[i]);
  }
}

// A row of a turned or stretched quad: where it starts in the page (in 1/65536 of a
// texel, half a texel back, as samples sit at texel centres), its step, and the texels
// it may read; `inside` when the whole row samples within them.
struct Span {
  long long u, v, du, dv;
  int left, right, top, bottom;
  bool inside;
};

void sampledRow(const PagePixels& page, Span s, Pixel* to, int n, const Ink& ink) {
  for (int i = 0; i < n; ++i, s.u += s.du, s.v += s.dv) {
    int x = int(s.u >> 16), y = int(s.v >> 16);
    if (!s.inside) {
      x = std::clamp(x, s.left, s.right - 1);
      y = std::clamp(y, s.top, s.bottom - 1);
    }
    Pixel wx = Pixel(s.u >> 8) & 0xff, wy = Pixel(s.v >> 8) & 0xff;
    const Pixel* ra = page.pixels + std::ptrdiff_t(y) * page.pitch + x;
    const Pixel* rb = ra + page.pitch;
    Pixel a = ra[0], b = ra[1], c = rb[0], e = rb[1];
    if (ink.blend && ((a | b | c | e) >> 24) == 0) continue;
    // Inside a flat patch of colour the four are one.
    Pixel p = a == b && a == c && a == e ? a : mix(mix(a, b, wx), mix(c, e, wx), wy);
    to[i] = ink(p, to[i]);
  }
}

bool whole(float v) { return float(int(v)) == v; }

// An upright quad on whole pixels at its texels' own size, mirrored or not: each row of
// the frame is one run of a row of texels, with no sampling to work out.
bool texelForPixel(const SDL_Vertex* q, const PagePixels& page, FramePixels& frame, const Ink& ink) {
  if (!upright(q) || !whole(q[0].position.x) || !whole(q[0].position.y) || !whole(q[2].position.x) ||
      !whole(q[2].position.y)) {
    return false;
  }
  int x = int(q[0].position.x), y = int(q[0].position.y);
  int w = int(q[2].position.x) - x, h = int(q[2].position.y) - y;
  float tw = (q[2].tex_coord.x - q[0].tex_coord.x) * float(page.w);
  float th = (q[2].tex_coord.y - q[0].tex_coord.y) * float(page.h);
  if (std::lround(std::abs(tw)) != w || std::lround(std::abs(th)) != h) return false;
  int stepX = tw < 0 ? -1 : 1, stepY = th < 0 ? -1 : 1;
  // A mirrored run starts at the texel before its far edge.
  int fromX = int(q[0].tex_coord.x * float(page.w)) - (stepX < 0);
  int fromY = int(q[0].tex_coord.y * float(page.h)) - (stepY < 0);
  int x0 = std::max(x, 0), x1 = std::min(x + w, frame.w), y0 = std::max(y, 0), y1 = std::min(y + h, frame.h);
  for (int row = y0; row < y1; ++row) {
    const Pixel* from = page.pixels + std::ptrdiff_t(fromY + (row - y) * stepY) * page.pitch + fromX + (x0 - x) * stepX;
    alignedRow(from, stepX, frame.pixels + std::ptrdiff_t(row) * frame.pitch + x0, x1 - x0, ink);
  }
  return true;
}

void sample(const SDL_Vertex* q, bool blend, const PagePixels& page, FramePixels& frame, bool keep = false) {
  SDL_Color tint = q[0].color;
  Ink ink{tint.r, tint.g, tint.b, tint.a, untinted(tint), blend, keep};
  if (texelForPixel(q, page, frame, ink)) return;
  // The quad as P0 + s * (P1 - P0) + t * (P3 - P0), s and t from 0 to 1; a frame pixel
  // is inside when its centre is.
  double px = q[0].position.x, py = q[0].position.y;
  double ex = q[1].position.x - px, ey = q[1].position.y - py;
  double fx = q[3].position.x - px, fy = q[3].position.y - py;
  double det = ex * fy - ey * fx;
  if (std::abs(det) < 1e-6) return;
  double sx = fy / det, sy = -fx / det, tx = -ey / det, ty = ex / det;
  // Texel coordinates along s and t.
  double w = page.w, h = page.h;
  double u0 = q[0].tex_coord.x * w, v0 = q[0].tex_coord.y * h;
  double us = q[1].tex_coord.x * w - u0, vs = q[1].tex_coord.y * h - v0;
  double ut = q[3].tex_coord.x * w - u0, vt = q[3].tex_coord.y * h - v0;
  // Samples stay within the raster and the frame of edge pixels around it.
  double uMin = std::min({q[0].tex_coord.x, q[1].tex_coord.x, q[2].tex_coord.x}) * w;
  double uMax = std::max({q[0].tex_coord.x, q[1].tex_coord.x, q[2].tex_coord.x}) * w;
  double vMin = std::min({q[0].tex_coord.y, q[2].tex_coord.y, q[3].tex_coord.y}) * h;
  double vMax = std::max({q[0].tex_coord.y, q[2].tex_coord.y, q[3].tex_coord.y}) * h;
  int left = std::max(int(std::floor(uMin + 0.5)) - 1, 0), right = std::min(int(std::floor(uMax - 0.5)) + 1, page.w - 1);
  int top = std::max(int(std::floor(vMin + 0.5)) - 1, 0), bottom = std::min(int(std::floor(vMax - 0.5)) + 1, page.h - 1);

  double yMin = py, yMax = py;
  for (int i = 1; i < 4; ++i) {
    yMin = std::min<double>(yMin, q[i].position.y);
    yMax = std::max<double>(yMax, q[i].position.y);
  }
  int rowFirst = std::max(int(std::floor(yMin)), 0), rowEnd = std::min(int(std::ceil(yMax)) + 1, frame.h);
  for (int row = rowFirst; row < rowEnd; ++row) {
    double dy = row + 0.5 - py, dx = 0.5 - px;
    double s0 = sx * dx + sy * dy, t0 = tx * dx + ty * dy;
    int lo = 0, hi = frame.w;
    within(s0, sx, lo, hi);
    within(t0, tx, lo, hi);
    if (lo >= hi) continue;
    // Where pixel lo's centre samples the page.
    double s = s0 + sx * lo, t = t0 + tx * lo;
    long long u = fixed(u0 + us * s + ut * t - 0.5), v = fixed(v0 + vs * s + vt * t - 0.5);
    long long du = fixed(us * sx + ut * tx), dv = fixed(vs * sx + vt * tx);
    Pixel* d = frame.pixels + std::ptrdiff_t(row) * frame.pitch;
    long long uLast = u + du * (hi - 1 - lo), vLast = v + dv * (hi - 1 - lo);
    bool inside = std::min(u, uLast) >= (long long)(left) << 16 && std::max(u, uLast) < (long long)(right) << 16 &&
                  std::min(v, vLast) >= (long long)(top) << 16 && std::max(v, vLast) < (long long)(bottom) << 16;
    // Within a 256th of a texel of one texel a pixel, all along the row.
    long long n = hi - lo;
    int step = du > 0 ? 1 : -1;
    bool aligned = std::abs(std::abs(du) - (1 << 16)) * n < 128 && std::abs(dv) * n < 128 &&
                   ((u + 128) & 0xff00) == 0 && ((v + 128) & 0xff00) == 0;
    if (aligned && inside) {
      u += 128;
      v += 128;
      alignedRow(page.pixels + std::ptrdiff_t(v >> 16) * page.pitch + (u >> 16), step, d + lo, hi - lo, ink);
      continue;
    }
    Span span{u, v, du, dv, left, right, top, bottom, inside};
    sampledRow(page, span, d + lo, hi - lo, ink);
  }
}

// Where SDL's linear stretch of `from` texels to `to` pixels samples pixel i: its left
// (or upper) texel, its weight of the next one in 128ths, and whether it reaches the next
// at all. Pixels whose sample lies before the first texel's centre or past the last's
// take the edge texel whole.
struct Stretch {
  struct Sample {
    int texel, weight, next;
  };
  int from, to;
  int start, step, before = 0, after = 0;  // in 1/65536 of a texel
  Stretch(int from, int to) : from(from), to(to), step((from << 16) / to) {
    // The first pixel's centre, rounded as SDL rounds it, back half a texel.
    start = int(((long long)(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0, at = start; i < to; ++i, at += step) {
      if (at < 0) {
        ++before;
      } else if ((at >> 16) > from - 2) {
        ++after;
      }
    }
  }
  Sample at(int i) const {
    if (i < before) return {0, 0, 0};
    if (i > to - 1 - after) return {from - 1, 0, 0};
    const int fp = start + i * step;
    return {fp >> 16, (fp >> 9) & 127, 1};
  }
};

// Four texels mixed as SDL's linear stretch mixes them: each channel of the two rows
// first, in 128ths, then along the row, rounded down once at the end.
Pixel stretchMix(Pixel a, Pixel b, Pixel c, Pixel e, Pixel wx, Pixel wy) {
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    Pixel left = ((a >> shift) & 0xff) * (128 - wy) + ((c >> shift) & 0xff) * wy;
    Pixel right = ((b >> shift) & 0xff) * (128 - wy) + ((e >> shift) & 0xff) * wy;
    out |= ((left * (128 - wx) + right * wx) >> 14) << shift;
  }
  return out;
}

}  // namespace

void drawStretchedPiece(const StretchedPiece& piece, SDL_Color tint, bool blend, const PagePixels& page, SDL_Rect clip,
                        FramePixels& frame) {
  const SDL_Rect& to = piece.to;
  const int x0 = std::max({to.x, clip.x, 0}), x1 = std::min({to.x + to.w, clip.x + clip.w, frame.w});
  const int y0 = std::max({to.y, clip.y, 0}), y1 = std::min({to.y + to.h, clip.y + clip.h, frame.h});
  if (x0 >= x1 || y0 >= y1) return;
  const Stretch across(piece.rasterW, to.w), down(piece.rasterH, to.h);
  const Ink ink{tint.r, tint.g, tint.b, tint.a, untinted(tint), blend};
  const bool plainBlend = ink.plain && blend;
  // The raster's texels as the piece holds them, its frame of edge pixels included.
  auto column = [&](int texel) { return piece.pageX + std::clamp(texel - piece.partX, -1, piece.partW); };
  auto row = [&](int texel) {
    return page.pixels + std::ptrdiff_t(piece.pageY + std::clamp(texel - piece.partY, -1, piece.partH)) * page.pitch;
  };
  // Each column's texels and weight, the same in every row (a first frame's pieces only,
  // so the few kilobytes are no steady frame's).
  struct Column {
    int left, right;
    Pixel weight;
  };
  std::vector<Column> columns(std::size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const Stretch::Sample u = across.at(x - to.x);
    columns[std::size_t(x - x0)] = {column(u.texel), column(u.texel + 1), Pixel(u.weight)};
  }
  for (int y = y0; y < y1; ++y) {
    const Stretch::Sample v = down.at(y - to.y);
    const Pixel* upper = row(v.texel);
    const Pixel* lower = row(v.texel + v.next);
    Pixel* d = frame.pixels + std::ptrdiff_t(y) * frame.pitch;
    for (int x = x0; x < x1; ++x) {
      const Column& c = columns[std::size_t(x - x0)];
      const Pixel a = upper[c.left], b = upper[c.right], e = lower[c.left], f = lower[c.right];
      // Four equal texels mix to themselves; four clear ones leave the frame as it is.
      const bool same = a == b && a == e && a == f;
      if (same && a == 0 && plainBlend) continue;
      const Pixel p = same ? a : stretchMix(a, b, e, f, c.weight, Pixel(v.weight));
      d[x] = plainBlend ? plainOver(p, d[x]) : ink(p, d[x]);
    }
  }
}

QuadWay quadWay(const SDL_Vertex* q, bool blend, const PagePixels& page) {
  if (!upright(q)) return QuadWay::Turned;
  // The texels' sides, either way round (a mirrored quad's run from its far edge).
  float w = (q[2].tex_coord.x - q[0].tex_coord.x) * float(page.w), h = (q[2].tex_coord.y - q[0].tex_coord.y) * float(page.h);
  bool ownSize = std::lround(std::abs(w)) == long(q[1].position.x - q[0].position.x) &&
                 std::lround(std::abs(h)) == long(q[3].position.y - q[0].position.y);
  bool mirrored = w < 0 || h < 0;
  // Upright and stretched, SDL's copy is the one the picture's own texture had. SDL
  // mirrors a picture through a turned copy made in every draw: that is left to us.
  if (!ownSize) return QuadWay::Sdl;
  if (blend && untinted(q[0].color) && !mirrored) return QuadWay::Plain;
  if (mirrored) return QuadWay::Sampled;
  return blend || !untinted(q[0].color) ? QuadWay::Sampled : QuadWay::Copy;
}

void drawQuad(QuadWay way, const SDL_Vertex* q, bool blend, const PagePixels& page, FramePixels& frame) {
  if (way == QuadWay::Copy) {
    copy(q, page, frame);
  } else if (way != QuadWay::Sdl) {
    sample(q, blend, page, frame);
  }
}

void turnInto(const SDL_Vertex* q, const PagePixels& page, FramePixels& picture) {
  sample(q, false, page, picture, true);
}

}  // namespace ct
