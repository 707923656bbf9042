// The bare SDL page: opens a window, clears it, presents once and marks the time, the
// floor the game's first frame is measured against.
#include <SDL.h>
#include <emscripten.h>

int main() {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 960, 540, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  SDL_SetRenderDrawColor(renderer, 29, 27, 38, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({ window.firstFrameAt = performance.now(); });
  return 0;
}
