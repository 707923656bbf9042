#pragma once
// The engine's Renderer over SDL_Renderer: sprites from SVG pictures, solid rectangles
// and labels. Pictures and labels live in the pages of one atlas, and the frame is
// drawn as batches of textured triangles, a batch a page (see batches.h), so a busy
// battle is a handful of draw calls.
// Turning, mirroring, tint and fading are in the triangles' corners. The frame's quads
// are gathered until its end and drawn then, without what later opaque quads hide of
// them (see occlusion.h). Two ways to make one: for a window
// (accelerated where available, software otherwise, vsync where the driver offers it),
// or offscreen (SDL's software renderer drawing into a surface: no window, no display
// needed) for headless screenshots and benchmarks. Both draw the same way, and both
// keep the last finished frame, so a screenshot is exactly what was shown.
// A window that changes size (dragged, or flooded with resizes) has its pictures and
// labels drawn from the rasters they have until it keeps one size for kSettleFrames:
// rasterised anew at every size it passed through, they would cost long frames and
// fill the atlas with sizes seen once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_render.h>

#include "platform/render/render.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/batches.h"
#include "platform/sdl/occlusion.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"

struct SDL_Surface;
struct SDL_Window;

namespace ct {

class Log;
struct SdlOptions;

struct RendererSettings {
  std::string assetDir = "assets";  // holds "<image>.svg"
  std::string pictureStore;         // keeps rasters between runs; empty: none
  FontFiles fonts;
  PhaseTimes* phases = nullptr;     // times rasterising, the store, the atlas and labels
  bool keepFrames = true;           // a window's frames kept for screenshots (SdlOptions)
  bool drawHidden = false;          // draws even what later opaque quads hide, in full
};
RendererSettings rendererSettings(const SdlOptions& options);

// A negative width or height is a mirror image: the same rectangle, flipped.
SpriteDraw normalised(SpriteDraw d);

class SdlRenderer final : public Renderer {
 public:
  // Null, with the reason in `error`, when no renderer could be made.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, const RendererSettings& settings,
                                                Log* log, std::string& error);
  static std::unique_ptr<SdlRenderer> offscreen(IVec2 size, const RendererSettings& settings, Log* log,
                                                std::string& error);
  ~SdlRenderer() override;

  IVec2 outputSize() const override { return size_; }
  void begin(Color clear) override;
  void sprite(const SpriteDraw& d) override;
  void text(const TextDraw& d) override;
  void end() override;
  void setClip(std::optional<ScreenRect> clip) override;
  bool screenshot(const std::string& path, std::string& error) override;
  void settle() override;
  int drawCalls() const override { return last_.drawCalls; }
  // Rasterises the pictures of the scene's first frame side by side (SpriteCache::prepare);
  // once, and only in a build with threads.
  void prepare(Scene& scene) override;

  // Reads the output size again (after the window changed size).
  void refreshOutputSize();
  bool vsync() const { return vsync_; }
  // Turns vsync off (a display that does not beat at 60 Hz: the frame clock paces instead).
  void stopVsync();
  std::string driverName() const;

  struct FrameStats {
    int drawCalls = 0;  // batches, each one draw call
    std::uint64_t texturesCreated = 0;  // pictures rasterised and labels rendered
    int leftOut = 0;  // quads wholly under later opaque ones, not drawn
    int cut = 0;      // quads drawn only in the part later opaque ones leave
    int pages = 0;  // of the atlas, once the frame is drawn
  };
  // Of the last finished frame.
  const FrameStats& lastFrame() const { return last_; }

  static constexpr Color kMissingPicture{1.f, 0.f, 0.8f, 0.8f};
  // Frames a window keeps one size before its pictures and labels are made at it.
  static constexpr std::uint64_t kSettleFrames = 10;

 private:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, const RendererSettings& settings, Log* log);
  void solid(const SpriteDraw& d, Color color);
  // Adds a rectangle to the frame. `uv` are the texture's corners, in the order of
  // `at`'s; `raster` is set when the quad copies it texel for texel, untinted (it may be
  // cut then).
  void quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint (&at)[4], const SDL_FPoint (&uv)[4],
            SDL_Color color, const Atlas::Place& raster = {}, bool flipX = false, bool flipY = false);
  // Draws the frame's first `count` quads, leaving out what they hide of each other.
  void drawQuads(std::size_t count);
  // Draws the quads gathered before a picture rasterised in the middle of a frame (which
  // may take the place of a raster given back, that one of them was to be drawn from):
  // all but the batch still open, which the next quad may join.
  void drawWaiting();
  // One batch of quads, one draw call.
  void flush(const Batches::Batch& batch);
  // The clip SDL draws with, set only where it changes.
  void applyClip(bool clipped, const SDL_Rect& clip);
  bool keepFrameTexture();
  void check(int result, const char* call);
  std::uint64_t texturesCreated() const { return sprites_.texturesCreated() + texts_.texturesCreated(); }

  struct Free {
    void operator()(SDL_Surface* s) const;
    void operator()(SDL_Renderer* r) const;
  };
  // Declared before the atlas and the caches, so their textures go before the renderer
  // does, and the caches give their places back before the atlas goes.
  std::unique_ptr<SDL_Surface, Free> surface_;  // offscreen: what the renderer draws into
  std::unique_ptr<SDL_Renderer, Free> renderer_;
  Atlas atlas_;
  SDL_Texture* frame_ = nullptr;  // the frame, copied to the output at end()
  bool keepFrames_ = true;        // draw into frame_ (else straight to the output)
  Log* log_;
  SpriteCache sprites_;
  TextCache texts_;
  IVec2 size_;
  bool vsync_ = false;
  bool drawFailureReported_ = false;
  bool prepared_ = false;
  FrameStats current_, last_;
  // The frame's quads, gathered until they are drawn: kept between frames, so a steady
  // frame allocates nothing. The indices are two triangles a quad, quad after quad.
  std::vector<FrameQuad> quads_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Occlusion occlusion_;
  Batches batches_;
  bool clipped_ = false;  // what is drawn now shows only inside clip_
  SDL_Rect clip_{};
  bool sdlClipped_ = false;  // as SDL_RenderSetClipRect last set it
  SDL_Rect sdlClip_{};
  bool drawHidden_ = false;
  std::uint64_t createdAtBegin_ = 0;
  std::uint64_t framesBegun_ = 0;
  std::uint64_t holdSizesUntil_ = 0;  // the first frame after the screen's last change of size settled
  std::uint64_t madeAhead_ = 0;  // by prepare(), for the frame about to begin
};

}  // namespace ct
