/* Rows of an SVG picture, rasterised by the rasteriser SDL_image builds in, built here
 * with the settings SDL_image builds it with: the same library calls, so the same bytes
 * as IMG_LoadSizedSVG_RW() gives. The settings below and the scale in parse() are taken
 * from SDL_image 2.6.3's IMG_svg.c (Copyright (C) 1997-2023 Sam Lantinga, zlib licence;
 * see dist/copyright). */

#include <SDL.h>
#include <float.h>

#include "platform/sdl/svg_rows.h"

/* SDL_image's own: the library's calls in place of the C library's. */
#define free    SDL_free
#define malloc  SDL_malloc
#undef memcpy
#define memcpy  SDL_memcpy
#undef memset
#define memset  SDL_memset
#define qsort   SDL_qsort
#define realloc SDL_realloc
#define sscanf  SDL_sscanf
#undef strchr
#define strchr  SDL_strchr
#undef strcmp
#define strcmp  SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen  SDL_strlen
#define strstr  SDL_strstr
#define strtol  SDL_strtol
#define strtoll SDL_strtoll

#define acosf   SDL_acosf
#define atan2f  SDL_atan2f
#define cosf    SDL_cosf
#define ceilf   SDL_ceilf
#define fabs    SDL_fabs
#define fabsf   SDL_fabsf
#define floorf  SDL_floorf
#define fmodf   SDL_fmodf
#define pow     SDL_pow
#define sinf    SDL_sinf
#define sqrt    SDL_sqrt
#define sqrtf   SDL_sqrtf
#define tanf    SDL_tanf
#define roundf  SDL_roundf
#ifndef FLT_MAX
#define FLT_MAX     3.402823466e+38F
#endif
#undef HAVE_STDIO_H

#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "platform/sdl/svg/nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "platform/sdl/svg/nanosvgrast.h"

struct CtSvgPicture {
  NSVGimage* image;
  float scale;
  int w, h;
};

/* The picture and its scale and size, as IMG_LoadSizedSVG_RW() works them out. */
CtSvgPicture* ctSvgParse(char* text, int width, int height, int* rasterW, int* rasterH) {
  NSVGimage* image = nsvgParse(text, "px", 96.0f);
  if (!image) return NULL;
  if (image->width <= 0.0f || image->height <= 0.0f) {
    nsvgDelete(image);
    return NULL;
  }
  float scale = 1.0f;
  if (width > 0 && height > 0) {
    const float scaleX = (float)width / image->width;
    const float scaleY = (float)height / image->height;
    scale = SDL_min(scaleX, scaleY);
  } else if (width > 0) {
    scale = (float)width / image->width;
  } else if (height > 0) {
    scale = (float)height / image->height;
  }
  CtSvgPicture* picture = (CtSvgPicture*)SDL_malloc(sizeof(CtSvgPicture));
  if (!picture) {
    nsvgDelete(image);
    return NULL;
  }
  picture->image = image;
  picture->scale = scale;
  picture->w = *rasterW = (int)SDL_ceilf(image->width * scale);
  picture->h = *rasterH = (int)SDL_ceilf(image->height * scale);
  return picture;
}

void ctSvgDelete(CtSvgPicture* picture) {
  if (!picture) return;
  nsvgDelete(picture->image);
  SDL_free(picture);
}

int ctSvgRasteriseRows(const CtSvgPicture* picture, int first, int last, void* to, int pitch) {
  const int w = picture->w, h = picture->h;
  if (first < 0) first = 0;
  if (last > h) last = h;
  if (first >= last) return 1;
  /* A row more on each side: the last pass gives a clear pixel the colour of its
   * neighbours, which the window's edge rows need to see. The window's own rows are
   * rasterised where they go (RGBA bytes, turned to ARGB8888 in place after); the two
   * beside it, which other windows hold, into rows of their own. */
  const int from = first > 0 ? first - 1 : 0, until = last < h ? last + 1 : h;
  unsigned char* margins = (unsigned char*)SDL_malloc((size_t)2 * (size_t)w * 4);
  unsigned char** rows = (unsigned char**)SDL_malloc(sizeof(unsigned char*) * (size_t)(until - from));
  NSVGrasterizer* rasterizer = margins && rows ? nsvgCreateRasterizer() : NULL;
  if (!rasterizer) {
    SDL_free(margins);
    SDL_free(rows);
    return 0;
  }
  for (int y = from; y < until; ++y) {
    rows[y - from] = y < first ? margins : y >= last ? margins + (size_t)w * 4 : (unsigned char*)to + (size_t)(y - first) * (size_t)pitch;
  }
  nsvgRasterizeRows(rasterizer, picture->image, 0.0f, 0.0f, picture->scale, rows, w, h, from, until);
  /* RGBA bytes to ARGB8888, as SDL_ConvertSurfaceFormat() turns SDL_image's surface. */
  for (int y = first; y < last; ++y) {
    Uint32* out = (Uint32*)((unsigned char*)to + (size_t)(y - first) * (size_t)pitch);
    const unsigned char* in = (const unsigned char*)out;
    for (int x = 0; x < w; ++x, in += 4) {
      out[x] = (Uint32)in[3] << 24 | (Uint32)in[0] << 16 | (Uint32)in[1] << 8 | in[2];
    }
  }
  nsvgDeleteRasterizer(rasterizer);
  SDL_free(rows);
  SDL_free(margins);
  return 1;
}
