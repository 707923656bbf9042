// The floor for start-up time: the least a program can do to show a frame with SDL.
// It opens a 1280x720 window (or, with --headless, a software renderer over a surface),
// clears, presents once and exits. The game's time to its first presented frame is
// measured against this.
//
// With --picture it also draws one small picture before it presents: the least a
// window costs that shows any picture at all. A GL driver that rasterises in software
// compiles its shaders for the first draw, and that costs every such program its
// memory (bench/startup.py prints it as "window one picture").
//
// With --fullscreen N it toggles the window's full screen N times once it is shown, as
// F11 does in the game, presenting a frame after each, and prints a line a toggle: the
// milliseconds SDL_SetWindowFullscreen took and those of the present after it. That is
// what any SDL program pays for a toggle on this display (bench/input_flood.py prints it).

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
  return 1;
}

int headless() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface) return fail("SDL_CreateRGBSurfaceWithFormat");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return fail("SDL_CreateSoftwareRenderer");
  }
  int result = SDL_SetRenderDrawColor(renderer, 32, 48, 74, 255) == 0 && SDL_RenderClear(renderer) == 0 ? 0 : fail("clear");
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return result;
}

// One 256x256 picture, drawn once at its own size.
bool drawPicture(SDL_Renderer* renderer) {
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  if (!picture) return false;
  static Uint32 pixels[256 * 256];
  for (Uint32 i = 0; i < 256 * 256; ++i) pixels[i] = 0xff000000u | (i * 2654435761u >> 8);
  const SDL_Rect at{40, 40, 256, 256};
  const bool drawn = SDL_UpdateTexture(picture, nullptr, pixels, 256 * 4) == 0 &&
                     SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND) == 0 &&
                     SDL_RenderCopy(renderer, picture, nullptr, &at) == 0;
  SDL_DestroyTexture(picture);
  return drawn;
}

double msSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

bool present(SDL_Renderer* renderer) {
  const bool cleared = SDL_SetRenderDrawColor(renderer, 32, 48, 74, 255) == 0 && SDL_RenderClear(renderer) == 0;
  SDL_RenderPresent(renderer);
  return cleared;
}

// Full screen on and off in turn, a frame presented after each.
int toggle(SDL_Window* window, SDL_Renderer* renderer, int toggles) {
  for (int i = 0; i < toggles; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const auto began = std::chrono::steady_clock::now();
    if (SDL_SetWindowFullscreen(window, i % 2 == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      return fail("SDL_SetWindowFullscreen");
    }
    const double toggled = msSince(began);
    const auto presenting = std::chrono::steady_clock::now();
    if (!present(renderer)) return fail("clear");
    std::printf("%.1f %.1f\n", toggled, msSince(presenting));
  }
  return 0;
}

int windowed(bool picture, int toggles) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  int result = 0;
  if (!window) {
    result = fail("SDL_CreateWindow");
  } else {
    // The same renderer the game asks for.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
      result = fail("SDL_CreateRenderer");
    } else {
      if (SDL_SetRenderDrawColor(renderer, 32, 48, 74, 255) != 0 || SDL_RenderClear(renderer) != 0) result = fail("clear");
      if (picture && result == 0 && !drawPicture(renderer)) result = fail("picture");
      SDL_RenderPresent(renderer);
      if (result == 0 && toggles > 0) result = toggle(window, renderer, toggles);
      SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool noWindow = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
  const int toggles = argc > 2 && std::strcmp(argv[1], "--fullscreen") == 0 ? std::atoi(argv[2]) : 0;
  return noWindow ? headless() : windowed(picture, toggles);
}
