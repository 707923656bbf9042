#pragma once
// Run scripts: one action a line, `WAIT VERB ARGS…`, WAIT being the frames to run
// since the previous line ran. `#` starts a comment (outside quotes); blank lines are
// skipped. The parser is a pure function of the text, so every line is checked before
// the run starts and a fuzzer can drive it.
//
//   click OP                      tap the topmost visible control bound to OP
//   press OP / release OP         a new finger down on the hold control pressed by OP / lift it
//   key down NAME / key up NAME   a key by its SDL name
//   pointer down X Y / up X Y     the primary pointer at screen pixels
//   set KEY VALUE                 write a saved key
//   expect FORM / await N FORM    check now / run frames until FORM holds, at most N
//   screenshot FILE / quit
//
// Expectation forms: key KEY CMP VALUE, text NAME "TEXT", active NAME true|false,
// scene N, timescale V, count TAG CMP N, sound CLIP CMP N; CMP is == != < <= > >=.

#include <string>
#include <string_view>
#include <vector>

namespace ct::script {

enum class Verb {
  Click, Press, Release, KeyDown, KeyUp, PointerDown, PointerUp, Set, Expect, Await,
  Screenshot, Quit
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
  int value = 0;      // value written by `set`
  int frames = 0;     // the frame limit of `await`
  Expectation expect; // for `expect` and `await`
};

struct Script {
  std::string file;   // the name errors and failures are reported under
  std::vector<Action> actions;
  // Every malformed line, as "FILE:LINE: message"; the script runs only when empty.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// Parses a whole script; `file` names it in error messages. A leading UTF-8 byte-order
// mark is skipped; text that is not UTF-8 or holds a NUL byte is one error, at the line
// where it stops being text, and no line is read.
Script parse(std::string_view text, std::string_view file);

// "==", "<", ...; and whether `a CMP b` holds.
std::string_view cmpName(Cmp cmp);
bool compare(double a, Cmp cmp, double b);
// A number as short as it reads back exactly ("0.5", "3").
std::string formatNumber(double v);
// The expectation as a script would write it ("key coinvalue == 5").
std::string describe(const Expectation& e);

}  // namespace ct::script
