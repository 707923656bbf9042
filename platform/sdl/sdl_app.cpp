#include "platform/sdl/sdl_app.h"

#include "platform/sdl/renderer.h"

namespace ct {

RendererSettings rendererSettings(const SdlOptions& options) {
  RendererSettings settings;
  settings.assetDir = options.assetDir;
  settings.pictureStore = options.pictureStore;
  settings.fonts.bold = options.fontPath;
  settings.fonts.regular = options.regularFontPath;
  return settings;
}

std::string defaultPictureStore() { return RasterStore::defaultDir(); }

std::unique_ptr<Renderer> makeOffscreenRenderer(IVec2 size, const SdlOptions& options, Log* log,
                                                std::string& error) {
  return SdlRenderer::offscreen(size, rendererSettings(options), log, error);
}

}  // namespace ct
