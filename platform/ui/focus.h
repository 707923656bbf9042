#pragma once
// The focus: one button on the screen that the keys and a gamepad reach, drawn with a
// frame around it. Moves go to the nearest button that way (the arrows, the d-pad, the
// stick), or through the buttons in reading order (Tab, back with Shift); a choice
// clicks the button in focus as a tap would. A pointer hides the frame until the next
// key or gamepad input, and both work side by side.
//
// The game gives the table: the inputs and what each does, and the panels the focus
// works in, each with its main control, where the focus starts whenever that panel
// comes up. The focus works while a panel of the table shows, in the one drawn last
// (the topmost); a panel that reads the keys itself keeps the focus out while it is
// the topmost. While no panel shows (a battle), every input goes on to the bindings.
// The buttons the focus can reach are the shown ones with an area, not under a layer
// that keeps pointers from them (a modal panel's dimmer); a button scrolled out of a
// list's view counts, so a move can take the focus onto the next page.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/input.h"

namespace ct {

class Button;
class Canvas;
class Object;
class Scene;
struct ScreenRect;

enum class FocusMove : std::uint8_t {
  Up, Down, Left, Right,  // the nearest button that way
  Next,                   // reading order; back while a key of `reverse` is held
  Choose,                 // clicks the button in focus
  Click,                  // clicks the first shown button bound to the input's operation
};

struct FocusInput {
  FocusMove move;
  std::string operation{};  // Click: the operation (a page turn)
};

struct FocusPanel {
  std::string path;   // the panel's root object, from the scene's root ("/Canvas/Pause")
  std::string first;  // the operation of its main control; empty: its first in reading order
  // When given, names the main control at the moment the panel comes up instead (a
  // choice made before).
  std::function<std::string()> chooseFirst{};
  bool ownKeys = false;  // the panel reads the keys itself
};

// The frame around the button in focus, in reference pixels.
struct FocusLook {
  Color color{1, 0.83f, 0.3f, 1};
  Color edge{0.02f, 0.03f, 0.08f, 0.85f};  // a thin dark line on either side of it
  float width = 8;
  float margin = 10;  // between the button's edge and the frame's inner edge
};

struct FocusTable {
  std::vector<std::pair<std::string, FocusInput>> keys;  // key name in lower case
  std::vector<std::pair<PadInput, FocusInput>> pad;
  std::vector<std::string> reverse;  // keys that, held, turn Next back
  std::vector<FocusPanel> panels;
  FocusLook look;
};

class Focus {
 public:
  void setTable(FocusTable table) { table_ = std::move(table); }
  const FocusTable& table() const { return table_; }

  // The input phase, after the pointers, before the bindings: moves the focus, chooses,
  // and leaves every input it does not take for the bindings (`passed`).
  void apply(const Input& input, Scene& scene);
  const std::vector<ButtonEvent>& passed() const { return passed_; }

  // The button in focus (while the focus works), and whether its frame shows.
  Button* focused() const { return working_ ? focused_.get() : nullptr; }
  bool visible() const { return visible_ && focused(); }
  // The focus on `button` (a page turned by another way than the focus).
  void moveTo(Button& button);
  // The first button in reading order whose area's centre lies in `area`; null if none.
  Button* firstWithin(Scene& scene, const ScreenRect& area);
  // What the frame goes around while it shows (the focused button's area); null when
  // none shows.
  const Object* framed() const;
  // The topmost panel of the table that shows, as this frame's input found it: a panel
  // that reads the keys itself does so only while it is the one.
  const Object* topPanel() const { return panel_.get(); }

 private:
  struct Stop {
    Button* button;
    Vec2 centre;
  };
  struct Panel {
    ObjectRef root;
    int entry;              // in the table
    Ref<Button> last;       // the focus when another panel came over it
    bool stayedShown;       // shown when the focus last looked
  };
  void findPanels(Scene& scene);
  Panel* topmost();
  void settle(Scene& scene);
  void collectStops(Scene& scene);
  void start(Scene& scene, Panel& panel);
  void act(const FocusInput& input, Scene& scene);
  void step(FocusMove move);
  void next(bool back);
  int current() const;

  FocusTable table_;
  std::vector<Panel> panels_;   // of the scene, in tree order
  SceneId panelsOf_;
  std::uint64_t panelsFor_ = ~std::uint64_t(0);  // the scene's order version
  std::vector<Stop> stops_;     // reachable now, in reading order
  std::vector<ButtonEvent> passed_;
  Ref<Button> focused_;
  ObjectRef panel_;             // the panel the focus works in
  bool working_ = false;
  bool visible_ = false;
  bool reversed_ = false;
};

}  // namespace ct
