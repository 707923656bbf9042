#pragma once
// A PNG read back for checks: its size and its pixels as 8-bit red, green, blue.

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace ct {

struct Rgb {
  int r, g, b;
};

class Png {
 public:
  explicit Png(const std::string& path) : surface_(IMG_Load(path.c_str())) {
    if (surface_) {
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB888, 0);
      SDL_FreeSurface(surface_);
      surface_ = rgb;
    }
  }
  ~Png() { SDL_FreeSurface(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  Rgb at(int x, int y) const {
    auto row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
  }

 private:
  SDL_Surface* surface_;
};

}  // namespace ct
