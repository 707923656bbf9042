#pragma once
// Drawing. The scene content gives world objects a SpriteRenderer and the scene a
// Camera; drawScene() turns the live scene into draw calls for a Renderer: the world
// through the orthographic camera (sorted by order, then tree order), then the UI in
// tree order. The SDL back end implements Renderer; headless runs use none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace ct {

class Renderer;
class Scene;
class SpriteRenderer;

// The view onto the world: `height` world units from the bottom to the top of the
// screen, centred on the camera object's position; the width follows the screen.
// Once started it is the scene's camera.
class Camera : public Component {
 public:
  float height = 50;
  Color background = Color::rgb(0x20304a);
  // The world is drawn this far (world units) off the camera's place: a passing shake
  // that nothing but the drawing sees.
  Vec2 shake;

 protected:
  void start() override;

 private:
  friend void drawScene(Scene& scene, Renderer& renderer);
  struct Entry {
    SpriteRenderer* sprite;
    int order;
    std::uint32_t index;  // place in the scene's frame order: tree order
  };
  void drawWorld(Renderer& renderer);
  void refreshSprites();

  std::vector<Entry> sprites_;  // the scene's sprites, by order, then tree order
  std::uint64_t builtFor_ = ~std::uint64_t(0);  // the scene's order version
};

// A picture in the world: an SVG asset by name, `size` world units, `pivot` the point
// of the picture at the object's position (0,0 bottom left). Drawn with the object's
// world position, rotation about z, scale and mirroring (a turn of 180 about y).
class SpriteRenderer : public Component {
 public:
  std::string image;
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  int order = 0;
  Color color;
  // Multiplies `color` as drawn: a passing flash of an effect, kept apart from the
  // colours the scene and its animations give.
  Color tint;
};

// The world box of every picture shown under an object (empty when none is).
struct WorldBox {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  bool empty() const { return left > right; }
};
WorldBox picturesOf(const Object& o);

// One sprite to draw, in screen pixels (top-left origin, y down).
struct SpriteDraw {
  std::string_view image;  // empty: a solid rectangle of `color`
  float x, y, w, h;        // destination rectangle before rotation
  float pivotX, pivotY;    // rotation centre, relative to (x, y)
  float angle;             // degrees, clockwise on screen
  bool flipX, flipY;
  Color color;
};

struct TextDraw {
  const Label* label;      // identity for the back end's texture cache
  std::string_view text;
  float x, y, w, h;        // the label's rectangle
  float size;              // pixels
  Align align;
  bool bold, outline;
  Color color;
  unsigned version;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual IVec2 outputSize() const = 0;
  virtual void begin(Color clear) = 0;
  virtual void sprite(const SpriteDraw& d) = 0;
  virtual void text(const TextDraw& d) = 0;
  virtual void end() = 0;  // presents the frame
  // What is drawn after this shows only inside `clip` (screen pixels); none: anywhere.
  // A frame begins with none.
  virtual void setClip(std::optional<ScreenRect>) {}
  // Before the scene's first frame is drawn: a chance to make ahead what it will show.
  // Changes nothing that a frame shows or that the game sees.
  virtual void prepare(Scene&) {}
  // Writes a PNG of what the last frame showed; false (with a reason) on failure.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  // Waits for what it writes in the background (pictures kept for the next start), as
  // its destructor would: called before a process that ends without unwinding ends.
  virtual void settle() {}
  // The draw calls the last finished frame took; 0 from a renderer that does not batch.
  virtual int drawCalls() const { return 0; }
};

// Draws the live scene: clears with the camera's background (black without a camera),
// then the shown sprites through the shown camera, then the shown UI images and labels.
// Anything empty, clear or wholly off the screen is skipped, and so is a UI object
// wholly outside the rectangle of an ancestor that clips; one that reaches out of it is
// drawn clipped to it, cut at its edge. The input's screen size
// is set to the renderer's output first, so the UI is hit where it is drawn. A steady
// frame allocates nothing.
void drawScene(Scene& scene, Renderer& renderer);

}  // namespace ct
