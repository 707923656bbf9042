/*
 * Translates the app's SdlOptions into the settings an SdlRenderer is built from, and makes the
 * offscreen renderer with them.
 */
#include "platform/sdl/sdl_app.h"

#include "platform/sdl/renderer.h"

namespace ct {

// Fields not copied here, such as drawHidden, keep the defaults of RendererSettings.
RendererSettings rendererSettings(const SdlOptions& options) {
  RendererSettings settings;
  settings.assetDir = options.assetDir;
  settings.pictureStore = options.pictureStore;
  settings.fonts.bold = options.fontPath;
  settings.fonts.regular = options.regularFontPath;
  settings.phases = options.phases;
  settings.keepFrames = options.keepFrames;
  return settings;
}

#ifdef __EMSCRIPTEN__
// A page's files live in its memory: the art is rasterised afresh at every visit.
std::string defaultPictureStore() { return {}; }
#else
std::string defaultPictureStore() { return RasterStore::defaultDir(); }
#endif

// Ownership passes to the caller; null comes back with `error` filled in by
// SdlRenderer::offscreen().
std::unique_ptr<Renderer> makeOffscreenRenderer(IVec2 size, const SdlOptions& options, Log* log,
                                                std::string& error) {
  return SdlRenderer::offscreen(size, rendererSettings(options), log, error);
}

}  // namespace ct
