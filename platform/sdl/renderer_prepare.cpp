// Making ahead what a first frame shows: the scene is drawn once into a list of the
// pictures and labels it asks for, and the sprite cache makes the pictures all at once
// (rasterised side by side, or read from the picture store) into the atlas's pages: what
// that frame shows of them first, the rest before the next frame. The labels go onto a
// page of their own, read from the store or rendered meanwhile.

#include <vector>

#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/sdl/renderer.h"

namespace ct {

namespace {

// A renderer that draws nothing: it notes each picture asked for, at the size the
// window's renderer will ask the sprite cache for it, and where it is drawn.
class PictureList final : public Renderer {
 public:
  explicit PictureList(IVec2 size) : size_(size) {}
  IVec2 outputSize() const override { return size_; }
  void begin(Color) override {}
  void sprite(const SpriteDraw& given) override {
    const SpriteDraw d = normalised(given);
    if (d.image.empty() || d.color.a <= 0.f || d.w == 0.f || d.h == 0.f) return;
    wanted.push_back({std::string(d.image), d.w, d.h, d.x, d.y, d.angle != 0.f, d.flipX, d.flipY, d.color.a >= 1.f});
  }
  void text(const TextDraw& d) override {
    if (d.color.a > 0.f) texts.push_back({d.label, std::string(d.text), d.size, d.bold, d.outline});
  }
  void end() override {}
  bool screenshot(const std::string&, std::string& error) override {
    error = "a list of pictures is not drawn";
    return false;
  }
  std::vector<SpriteCache::Wanted> wanted;
  std::vector<TextCache::Wanted> texts;

 private:
  IVec2 size_;
};

}  // namespace

void SdlRenderer::prepare(Scene& scene) {
#ifndef CROSSTOWN_NO_THREADS
  if (prepared_) return;
  prepared_ = true;
  // Drawing tells the input the screen's size: the list leaves it and its watcher (a
  // recording) as they were.
  Input& input = scene.engine().input();
  InputWatcher* watcher = input.watcher();
  const IVec2 screen = input.screenSize();
  input.watch(nullptr);
  PictureList list(size_);
  drawScene(scene, list);
  input.setScreenSize(screen);
  input.watch(watcher);
  const std::uint64_t before = texturesCreated();
  // A first start renders the labels while the pictures are rasterised.
  texts_.startPreparing(list.texts);
  sprites_.prepare(list.wanted, size_);
  texts_.finishPreparing();
  madeAhead_ = texturesCreated() - before;
#else
  (void)scene;  // without threads there is no side by side
#endif
}

}  // namespace ct
