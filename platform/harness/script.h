#pragma once
// Run scripts: one action a line, `WAIT VERB ARGS…`, WAIT being the frames to run
// since the previous line ran. `#` starts a comment (outside quotes); blank lines are
// skipped. The parser is a pure function of the text, so every line is checked before
// the run starts and a fuzzer can drive it.
//
//   click OP                      tap the topmost visible control bound to OP
//   press OP / release OP         a new finger down on the hold control pressed by OP / lift it
//   key down NAME / key up NAME   a key by its SDL name
//   pointer down|move|up X Y      the primary pointer at screen pixels
//   finger down|move|up ID X Y    another pointer (a finger) by its id
//   pad down|up N INPUT           an input of gamepad N (a, b, dpad-left, stick-right, ...)
//   pad axis N AXIS V / pad gone N  a stick or trigger of gamepad N moved to V / unplugged
//   focus lost                    the player left the game
//   size W H                      the screen became W by H pixels
//   safe L T R B                  its safe area lies L, T, R and B pixels in from its edges
//   fullscreen on|off             the window went full screen or back (by its own key)
//   time S                        this frame and those after it last S seconds
//   set KEY VALUE                 write a saved key
//   expect FORM / await N FORM    check now / run frames until FORM holds, at most N
//   screenshot FILE / quit
//
// Expectation forms: key KEY CMP VALUE, text NAME "TEXT", active NAME true|false,
// scene N, timescale V, count TAG CMP N, sound CLIP CMP N; CMP is == != < <= > >=.
//
// Lines `option NAME VALUE` before the first action set up the run as a recorded
// session began: seed N, scene N, key KEY VALUE (a saved key the session began with),
// ad-unit ID, ad-latency S, ad-fill P, ad-length S. A script with a seed or keys among
// them plays a session again from its start: the save must hold no other keys.
// `option recorded` (no value) says the script is a recording, whose last line is the
// end mark `end`: one without it was cut short and plays no line. Any script may end
// with `end`; nothing but blank lines and comments follows it. A script with nothing
// in it at all (an empty file) plays no line either.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/input.h"

namespace ct::script {

enum class Verb {
  Click, Press, Release, KeyDown, KeyUp, PointerDown, PointerUp, Set, Expect, Await,
  Screenshot, Quit,
  PointerMove, FingerDown, FingerMove, FingerUp, PadDown, PadUp, PadAxis, PadGone, FocusLost, Size, Safe, Fullscreen, Time
};

enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge };

enum class Check { Key, Text, Active, Scene, TimeScale, Count, Sound };

struct Expectation {
  Check check = Check::Scene;
  std::string name;   // saved key, object name or path, tag, or clip
  Cmp cmp = Cmp::Eq;
  double value = 0;   // the number compared with (true/false as 1/0 for `active`)
  std::string text;   // the label text for `text`
};

struct Action {
  int line = 0;       // 1-based line in the script file
  int wait = 0;       // frames since the previous line ran
  Verb verb = Verb::Quit;
  std::string name;   // control operation, key name, saved key or file
  float x = 0, y = 0; // pointer position in screen pixels
  int value = 0;      // value written by `set`; 1 for `fullscreen on`
  int id = 0;         // the finger or the gamepad
  int code = 0;       // the gamepad's input (PadInput) or axis (PadAxis)
  float amount = 0;   // the axis value, or the seconds of `time`
  int width = 0, height = 0;  // the screen size of `size`
  int insets[4] = {};         // the safe area of `safe`: left, top, right, bottom
  int frames = 0;     // the frame limit of `await`
  Expectation expect; // for `expect` and `await`
};

// The options of a recorded session, from its `option` lines.
struct Header {
  bool recorded = false;  // a recording, which must end with its end mark
  std::optional<std::uint64_t> seed;
  std::optional<int> scene;
  std::vector<std::pair<std::string, std::int32_t>> keys;  // the saved keys it began with
  std::optional<std::string> adUnit;
  std::optional<float> adLatency, adFill, adLength;
  // The run begins from these keys alone.
  bool replaysSession() const { return seed.has_value() || !keys.empty(); }
};

struct Script {
  std::string file;   // the name errors and failures are reported under
  Header header;
  std::vector<Action> actions;
  // Every malformed line, as "FILE:LINE: message"; the script runs only when empty.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// Parses a whole script; `file` names it in error messages. A leading UTF-8 byte-order
// mark is skipped; text that is not UTF-8 or holds a NUL byte is one error, at the line
// where it stops being text, and no line is read.
Script parse(std::string_view text, std::string_view file);

// The names scripts give a gamepad's inputs ("a", "dpad-left") and axes ("left-x").
std::string_view padInputName(PadInput input);
std::string_view padAxisName(PadAxis axis);

// "==", "<", ...; and whether `a CMP b` holds.
std::string_view cmpName(Cmp cmp);
bool compare(double a, Cmp cmp, double b);
// A number as short as it reads back exactly ("0.5", "3"); a float as short as it
// reads back to the same float.
std::string formatNumber(double v);
std::string formatFloat(float v);
// The expectation as a script would write it ("key coinvalue == 5").
std::string describe(const Expectation& e);
// A name (a saved key, a key, an ad unit) as a script reads it back to the same bytes:
// bare when it is one plain word, as most are; else in double quotes, a quote written
// \", a backslash \\ and a control byte or one that is not UTF-8 (a newline, a NUL)
// \xNN. A plain word holds no space, quote, '#', '=' or backslash either, so the keys
// log writes KEY=VALUE with it too.
std::string writtenName(std::string_view name);

}  // namespace ct::script
