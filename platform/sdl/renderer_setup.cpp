// Making and unmaking an SdlRenderer: for a window or offscreen.

#include <SDL.h>

#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_report.h"

namespace ct {

// SDL_DestroyRenderer and SDL_FreeSurface pair with the create calls below. A software renderer
// draws into its surface, so the surface has to outlive it.
void SdlRenderer::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlRenderer::Free::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

// Tries an accelerated renderer, then a software one. Only when both fail does it return null with
// `error` set; the first failure alone just goes to the log.
std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const RendererSettings& settings,
                                                    Log* log, std::string& error) {
  constexpr Uint32 kWanted = SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kWanted);
  if (!r) {
    report(log, sdlError("no accelerated renderer, drawing in software"));
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | kWanted);
  }
  if (!r) {
    error = sdlError("SDL_CreateRenderer");
    return nullptr;
  }
  // The null surface marks a window's renderer: the constructor and refreshOutputSize() tell the
  // two kinds apart by it.
  std::unique_ptr<SdlRenderer> renderer(new SdlRenderer(r, nullptr, settings, log));
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) {
    // Vsync was asked for but may not be granted, so the flag follows what the renderer reports.
    // stopVsync() relies on it.
    renderer->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  } else {
    report(log, sdlError("SDL_GetRendererInfo"));
  }
  return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(IVec2 size, const RendererSettings& settings, Log* log,
                                                    std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface) {
    error = sdlError("SDL_CreateRGBSurfaceWithFormat");
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    error = sdlError("SDL_CreateSoftwareRenderer");
    // No SdlRenderer owns the surface yet, so it is freed by hand here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, settings, log));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, const RendererSettings& settings,
                         Log* log)
    : surface_(surface),
      renderer_(renderer),
      atlas_(renderer, log),
      keepFrames_(settings.keepFrames),
      log_(log),
      sprites_(atlas_, settings.assetDir, settings.pictureStore, log, settings.phases),
      texts_(atlas_, settings.fonts, settings.pictureStore, log, settings.phases),
      drawHidden_(settings.drawHidden) {
  // Untextured rectangles (solid sprites) blend by their colour's alpha.
  check(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND), "SDL_SetRenderDrawBlendMode");
  refreshOutputSize();
}

// Runs before the members go, while the renderer is still alive. SDL_DestroyRenderer frees its
// textures too, so destroying frame_ after it would touch freed memory.
SdlRenderer::~SdlRenderer() {
  if (frame_) SDL_DestroyTexture(frame_);
}

void SdlRenderer::refreshOutputSize() {
  // The output's size in pixels (a window's is larger than in points on a high-DPI
  // screen). Asked with no render target set, since some drivers answer with the
  // target's size.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_.get());
  if (target) check(SDL_SetRenderTarget(renderer_.get(), nullptr), "SDL_SetRenderTarget");
  IVec2 size;
  if (SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y) != 0) {
    report(log_, sdlError("SDL_GetRendererOutputSize"));
  } else {
    if (size_ != IVec2{} && size != size_) holdSizesUntil_ = framesBegun_ + kSettleFrames;
    size_ = size;
  }
  if (target) check(SDL_SetRenderTarget(renderer_.get(), target), "SDL_SetRenderTarget");
}

// Does nothing once vsync is off. If SDL refuses, vsync_ stays true and a later call tries again.
void SdlRenderer::stopVsync() {
  if (!vsync_) return;
  if (SDL_RenderSetVSync(renderer_.get(), 0) != 0) {
    report(log_, sdlError("SDL_RenderSetVSync"));
    return;
  }
  vsync_ = false;
}

// On failure the error text comes back in place of a name.
std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return sdlError("SDL_GetRendererInfo");
  return info.name;
}

// One flag serves every checked call: after the first failure, later ones stay silent, even from a
// different call, so a fault repeated each frame cannot flood the log.
void SdlRenderer::check(int result, const char* call) {
  if (result == 0 || drawFailureReported_) return;
  drawFailureReported_ = true;
  report(log_, sdlError(std::string(call) + " failed (reported once)"));
}

}  // namespace ct
