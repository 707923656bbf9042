#include "platform/harness/script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>

#include "platform/core/decimal.h"
#include "platform/core/utf8.h"
#include "platform/harness/script_text.h"
#include "platform/harness/script_tokens.h"

namespace ct::script {
namespace {

constexpr std::string_view kVerbs =
    "click, press, release, key, pointer, finger, pad, focus, size, safe, fullscreen, time, set, expect, await, screenshot, "
    "quit";
constexpr std::string_view kOptions = "recorded, seed, scene, key, ad-unit, ad-latency, ad-fill, ad-length";

// In the order of PadInput and PadAxis.
constexpr std::string_view kPadInputs[] = {
    "a", "b", "x", "y", "back", "guide", "start", "left-stick", "right-stick", "left-shoulder", "right-shoulder",
    "dpad-up", "dpad-down", "dpad-left", "dpad-right",
    "stick-left", "stick-right", "stick-up", "stick-down", "left-trigger", "right-trigger"};
// Catches a missing or extra name, but not a wrong order. The ct:: prefix is needed because the
// table here hides the outer constant of the same name.
static_assert(std::size(kPadInputs) == ct::kPadInputs);
constexpr std::string_view kPadAxes[] = {"left-x", "left-y", "left-trigger", "right-trigger"};
constexpr std::string_view kChecks = "key, text, active, scene, timescale, count, sound";

bool parseCmp(std::string_view s, Cmp& out) {
  static constexpr std::pair<std::string_view, Cmp> kCmps[] = {
      {"==", Cmp::Eq}, {"!=", Cmp::Ne}, {"<", Cmp::Lt},
      {"<=", Cmp::Le}, {">", Cmp::Gt},  {">=", Cmp::Ge}};
  // The whole word is compared, so "<=" cannot be taken for "<". Without a match `out` is left as
  // it was.
  for (auto [name, cmp] : kCmps)
    if (s == name) {
      out = cmp;
      return true;
    }
  return false;
}

// Reads the arguments of one line left to right; the first problem found is kept
// in `error` and every later read fails quietly, so a verb's parser reads straight.
class Args {
 public:
  // Holds a reference to the tokens, so the vector must outlive this object. `first` skips the
  // token the caller has already dealt with.
  explicit Args(const std::vector<Token>& tokens, std::size_t first) : tokens_(tokens), at_(first) {}

  bool failed() const { return !error.empty(); }
  // Returns false whatever happens, so that a reader can end with `return fail(...)`. A later
  // message never replaces the first one.
  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  // A name: a bare word or quoted text.
  bool name(std::string& out, std::string_view what) {
    const Token* t = next(what);
    if (!t) return false;
    out = t->text;
    return true;
  }
  // Text that must be quoted ("TEXT").
  bool quoted(std::string& out, std::string_view what) {
    const Token* t = next(what);
    if (!t) return false;
    // Quotes are part of the form: hello without them is refused even though the token's text
    // would be the same.
    if (!t->quoted) return fail(std::string(what) + " must be in double quotes, not '" + t->text + "'");
    out = t->text;
    return true;
  }
  bool word(std::string_view& out, std::string_view what) {
    const Token* t = next(what);
    if (!t) return false;
    if (t->quoted) return fail(std::string(what) + " must not be quoted");
    out = t->text;
    return true;
  }
  bool integer(long long& out, std::string_view what, long long lo, long long hi) {
    std::string_view s;
    if (!word(s, what)) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses trailing characters, as in 12x, where from_chars stops after the 12. A
    // number outside the range has already been stored in `out` by then, so the value counts only
    // when this returns true.
    if (ec != std::errc() || end != s.data() + s.size() || out < lo || out > hi)
      return fail(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ", not '" + std::string(s) + "'");
    return true;
  }
  bool number(double& out, std::string_view what) {
    std::string_view s;
    if (!word(s, what)) return false;
    // The finite check keeps infinity and NaN out of the values that expectations compare with.
    if (!parseDecimal(s, out) || !std::isfinite(out))
      return fail(std::string(what) + " must be a number, not '" + std::string(s) + "'");
    return true;
  }
  // A float read straight as one, so that a recorded value reads back exactly.
  bool real(float& out, std::string_view what, float lo, float hi) {
    std::string_view s;
    if (!word(s, what)) return false;
    // NaN would slip through the two range tests, since both comparisons are false for it;
    // isfinite is what stops it.
    if (!parseDecimal(s, out) || !std::isfinite(out) || out < lo || out > hi)
      return fail(std::string(what) + " must be a number from " + formatNumber(lo) + " to " + formatNumber(hi) +
                  ", not '" + std::string(s) + "'");
    return true;
  }
  // One of `names`, as its index.
  template <std::size_t N>
  bool oneOf(int& out, std::string_view what, const std::string_view (&names)[N]) {
    std::string_view s;
    if (!word(s, what)) return false;
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == s) {
        // The index doubles as the enum value, which is why the table order matters: "x" among the
        // gamepad inputs gives 2.
        out = int(i);
        return true;
      }
    std::string all;
    for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    return fail(std::string(what) + " must be one of " + all + ", not '" + std::string(s) + "'");
  }
  bool cmp(Cmp& out) {
    std::string_view s;
    if (!word(s, "the comparison")) return false;
    if (!parseCmp(s, out)) return fail("the comparison must be one of == != < <= > >=, not '" + std::string(s) + "'");
    return true;
  }
  // No arguments may be left over.
  bool end() {
    // An earlier failure comes first. Otherwise a leftover token is an error: `0 quit now` fails
    // with "unexpected 'now' at the end of the line".
    if (failed()) return false;
    if (at_ < tokens_.size()) return fail("unexpected '" + tokens_[at_].text + "' at the end of the line");
    return true;
  }

  std::string error;

 private:
  const Token* next(std::string_view what) {
    // After a failure nothing more is consumed, and each reader built on this returns false
    // without adding a message.
    if (failed()) return nullptr;
    if (at_ >= tokens_.size()) {
      fail("missing " + std::string(what));
      return nullptr;
    }
    return &tokens_[at_++];
  }

  const std::vector<Token>& tokens_;
  std::size_t at_;
};

// Shared by `expect` and `await`. The readers are chained with &&, so the tokens are taken
// strictly in the order the form prescribes. On failure `e` may be half filled, which does not
// matter because the line yields no action.
bool parseExpectation(Args& a, Expectation& e) {
  std::string_view form;
  if (!a.word(form, "what to expect (" + std::string(kChecks) + ")")) return false;
  long long n = 0;
  if (form == "key") {
    e.check = Check::Key;
    a.name(e.name, "the saved key") && a.cmp(e.cmp) && a.integer(n, "the value", INT32_MIN, INT32_MAX);
    // A double holds every 32-bit integer exactly, so the later comparison loses nothing.
    e.value = double(n);
  } else if (form == "text") {
    e.check = Check::Text;
    a.name(e.name, "the object name") && a.quoted(e.text, "the text");
  } else if (form == "active") {
    e.check = Check::Active;
    std::string_view flag;
    if (a.name(e.name, "the object name") && a.word(flag, "true or false")) {
      if (flag != "true" && flag != "false") return a.fail("expected true or false, not '" + std::string(flag) + "'");
      // The flag is kept as 1 or 0, so that one numeric field serves all checks but `text`.
      e.value = flag == "true" ? 1 : 0;
    }
  } else if (form == "scene") {
    e.check = Check::Scene;
    a.integer(n, "the scene number", 0, INT_MAX);
    e.value = double(n);
  } else if (form == "timescale") {
    e.check = Check::TimeScale;
    a.number(e.value, "the time scale");
  } else if (form == "count" || form == "sound") {
    // Both forms have the same shape, a name, a comparison and a number, and differ only in the
    // check and in the wording of errors.
    e.check = form == "count" ? Check::Count : Check::Sound;
    a.name(e.name, form == "count" ? "the tag" : "the clip name") && a.cmp(e.cmp) &&
        a.integer(n, "the number", INT_MIN, INT_MAX);
    e.value = double(n);
  } else {
    return a.fail("cannot expect '" + std::string(form) + "' (" + std::string(kChecks) + ")");
  }
  return !a.failed();
}

// The verb and its arguments (every token after the wait).
std::string parseAction(const std::vector<Token>& tokens, Action& act) {
  Args a(tokens, 1);
  std::string_view verb;
  if (!a.word(verb, "a verb after the wait (" + std::string(kVerbs) + ")")) return a.error;
  long long n = 0;
  if (verb == "click" || verb == "press" || verb == "release") {
    act.verb = verb == "click" ? Verb::Click : verb == "press" ? Verb::Press : Verb::Release;
    a.name(act.name, "the operation name");
  } else if (verb == "key") {
    std::string_view dir;
    if (a.word(dir, "down or up") && dir != "down" && dir != "up")
      a.fail("expected down or up, not '" + std::string(dir) + "'");
    act.verb = dir == "down" ? Verb::KeyDown : Verb::KeyUp;
    a.name(act.name, "the key name");
  } else if (verb == "pointer" || verb == "finger") {
    const bool finger = verb == "finger";
    std::string_view dir;
    if (a.word(dir, "down, move or up") && dir != "down" && dir != "move" && dir != "up")
      a.fail("expected down, move or up, not '" + std::string(dir) + "'");
    act.verb = dir == "down" ? (finger ? Verb::FingerDown : Verb::PointerDown)
             : dir == "up"   ? (finger ? Verb::FingerUp : Verb::PointerUp)
                             : (finger ? Verb::FingerMove : Verb::PointerMove);
    if (finger && a.integer(n, "the finger id", 1, INT_MAX)) act.id = int(n);
    constexpr float kFar = 1e9f;
    a.real(act.x, "the x position", -kFar, kFar) && a.real(act.y, "the y position", -kFar, kFar);
  } else if (verb == "pad") {
    std::string_view what;
    if (!a.word(what, "down, up, axis or gone")) return a.error;
    if (a.integer(n, "the gamepad", INT_MIN, INT_MAX)) act.id = int(n);
    if (what == "down" || what == "up") {
      act.verb = what == "down" ? Verb::PadDown : Verb::PadUp;
      a.oneOf(act.code, "the gamepad input", kPadInputs);
    } else if (what == "axis") {
      act.verb = Verb::PadAxis;
      a.oneOf(act.code, "the axis", kPadAxes) && a.real(act.amount, "the axis value", -1, 1);
    } else if (what == "gone") {
      act.verb = Verb::PadGone;
    } else {
      a.fail("expected down, up, axis or gone, not '" + std::string(what) + "'");
    }
  } else if (verb == "focus") {
    std::string_view lost;
    if (a.word(lost, "lost") && lost != "lost") a.fail("expected lost, not '" + std::string(lost) + "'");
    act.verb = Verb::FocusLost;
  } else if (verb == "size") {
    act.verb = Verb::Size;
    if (a.integer(n, "the width", 1, 1 << 16)) act.width = int(n);
    if (a.integer(n, "the height", 1, 1 << 16)) act.height = int(n);
  } else if (verb == "safe") {
    act.verb = Verb::Safe;
    for (int& inset : act.insets)
      if (a.integer(n, "an inset", 0, 1 << 16)) inset = int(n);
  } else if (verb == "fullscreen") {
    act.verb = Verb::Fullscreen;
    std::string_view on;
    if (a.word(on, "on or off") && on != "on" && on != "off") a.fail("expected on or off, not '" + std::string(on) + "'");
    act.value = on == "on" ? 1 : 0;
  } else if (verb == "time") {
    act.verb = Verb::Time;
    a.real(act.amount, "the frame time in seconds", 1e-6f, 10);
  } else if (verb == "set") {
    act.verb = Verb::Set;
    a.name(act.name, "the saved key") && a.integer(n, "the value", INT32_MIN, INT32_MAX);
    act.value = int(n);
  } else if (verb == "expect") {
    act.verb = Verb::Expect;
    parseExpectation(a, act.expect);
  } else if (verb == "await") {
    act.verb = Verb::Await;
    a.integer(n, "the frame limit", 1, INT_MAX) && parseExpectation(a, act.expect);
    act.frames = int(n);
  } else if (verb == "screenshot") {
    act.verb = Verb::Screenshot;
    a.name(act.name, "the file name");
  } else if (verb == "quit") {
    act.verb = Verb::Quit;
  } else {
    a.fail("unknown verb '" + std::string(verb) + "' (" + std::string(kVerbs) + ")");
  }
  a.end();
  return a.error;
}

std::string parseOption(const std::vector<Token>& tokens, Header& h) {
  Args a(tokens, 1);
  std::string_view name;
  if (!a.word(name, "the option (" + std::string(kOptions) + ")")) return a.error;
  long long n = 0;
  float x = 0;
  if (name == "recorded") {
    h.recorded = true;
  } else if (name == "seed") {
    std::string_view s;
    std::uint64_t seed = 0;
    if (a.word(s, "the seed")) {
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
      if (ec != std::errc() || end != s.data() + s.size())
        a.fail("the seed must be a whole number from 0 to 18446744073709551615, not '" + std::string(s) + "'");
      h.seed = seed;
    }
  } else if (name == "scene") {
    if (a.integer(n, "the scene number", 0, INT_MAX)) h.scene = int(n);
  } else if (name == "key") {
    std::string key;
    if (a.name(key, "the saved key") && a.integer(n, "the value", INT32_MIN, INT32_MAX))
      h.keys.emplace_back(std::move(key), std::int32_t(n));
  } else if (name == "ad-unit") {
    std::string unit;
    if (a.name(unit, "the ad unit id")) h.adUnit = unit;
  } else if (name == "ad-latency" || name == "ad-length") {
    if (a.real(x, "the seconds", name == "ad-length" ? 1e-6f : 0, 1e9f)) (name == "ad-length" ? h.adLength : h.adLatency) = x;
  } else if (name == "ad-fill") {
    if (a.real(x, "the chance", 0, 1)) h.adFill = x;
  } else {
    a.fail("unknown option '" + std::string(name) + "' (" + std::string(kOptions) + ")");
  }
  a.end();
  return a.error;
}

enum class LineKind { Blank, Option, Action, End };

std::string parseLine(std::string_view line, Action& act, LineKind& kind, Header& header, bool actionsBegan) {
  std::vector<Token> tokens;
  kind = LineKind::Blank;
  if (std::string error = tokenize(line, tokens); !error.empty()) return error;
  if (tokens.empty()) return {};
  if (!tokens[0].quoted && tokens[0].text == "option") {
    kind = LineKind::Option;
    if (actionsBegan) return "options come before the first action";
    return parseOption(tokens, header);
  }
  if (!tokens[0].quoted && tokens[0].text == "end") {
    kind = LineKind::End;
    return tokens.size() == 1 ? std::string() : "the end mark 'end' stands alone on its line";
  }
  kind = LineKind::Action;
  const Token& wait = tokens[0];
  int frames = 0;
  auto [end, ec] = std::from_chars(wait.text.data(), wait.text.data() + wait.text.size(), frames);
  if (wait.quoted || ec != std::errc() || end != wait.text.data() + wait.text.size() || frames < 0)
    return "a line starts with the frames to wait (a whole number, 0 or more), not '" + wait.text + "'";
  act.wait = frames;
  return parseAction(tokens, act);
}

}  // namespace

Script parse(std::string_view text, std::string_view file) {
  Script script;
  script.file = file;
  text = withoutByteOrderMark(text);
  // Lines of a file that is not text would each fail for a reason of their own: one
  // message says what the file is instead.
  if (const auto bad = findNotText(text)) {
    script.errors.push_back(script.file + ":" + std::to_string(bad->line) + ": " + std::string(bad->found) +
                            ": a script must be UTF-8 text");
    return script;
  }
  int number = 0;
  bool anything = false, ended = false;
  std::size_t errorsBeforeLast = 0;  // the errors of the lines before the last that is not blank
  while (!text.empty() || number == 0) {
    std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Action act;
    act.line = number;
    LineKind kind = LineKind::Blank;
    const std::size_t errorsBefore = script.errors.size();
    std::string error = parseLine(line, act, kind, script.header, !script.actions.empty());
    if (kind != LineKind::Blank || !error.empty()) {
      if (ended) error = "nothing may follow the end mark";
      errorsBeforeLast = errorsBefore;
      anything = true;
    }
    ended = ended || kind == LineKind::End;
    if (!error.empty())
      script.errors.push_back(script.file + ":" + std::to_string(number) + ": " + error);
    else if (kind == LineKind::Action)
      script.actions.push_back(std::move(act));
  }
  // A recording cut short may end in the half of a line: that line's fault is the cut.
  if (script.header.recorded && !ended) {
    script.errors.resize(errorsBeforeLast);
    script.errors.push_back(script.file + ": the recording ends before its end mark: it was cut short");
  }
  if (!anything) script.errors.push_back(script.file + ": the script is empty: there is nothing to play");
  return script;
}

std::string_view padInputName(PadInput input) {
  // As an unsigned index a negative value becomes huge, so one comparison covers both ends of the
  // table. The "?" is no valid name, and a script containing it would be refused.
  return std::size_t(input) < std::size(kPadInputs) ? kPadInputs[std::size_t(input)] : "?";
}

std::string_view padAxisName(PadAxis axis) {
  return std::size_t(axis) < std::size(kPadAxes) ? kPadAxes[std::size_t(axis)] : "?";
}

// Must spell the comparisons as parseCmp reads them, so that a described expectation can be pasted
// back into a script.
std::string_view cmpName(Cmp cmp) {
  switch (cmp) {
    case Cmp::Eq: return "==";
    case Cmp::Ne: return "!=";
    case Cmp::Lt: return "<";
    case Cmp::Le: return "<=";
    case Cmp::Gt: return ">";
    case Cmp::Ge: return ">=";
  }
  return "?";
}

// The comparison is exact, with no tolerance: a time scale of 0.1 + 0.2 does not equal 0.3. If
// either side is NaN, only Ne holds.
bool compare(double a, Cmp cmp, double b) {
  switch (cmp) {
    case Cmp::Eq: return a == b;
    case Cmp::Ne: return a != b;
    case Cmp::Lt: return a < b;
    case Cmp::Le: return a <= b;
    case Cmp::Gt: return a > b;
    case Cmp::Ge: return a >= b;
  }
  return false;
}

std::string formatNumber(double v) { return shortestDecimal(v); }

// Kept apart from formatNumber because widening shows the float's rounding: 0.1f gives 0.1 here,
// but as a double it would read 0.10000000149011612.
std::string formatFloat(float v) { return shortestDecimal(v); }

std::string describe(const Expectation& e) {
  auto num = formatNumber;
  const std::string cmp(cmpName(e.cmp)), name = writtenName(e.name);
  switch (e.check) {
    case Check::Key: return "key " + name + " " + cmp + " " + num(e.value);
    case Check::Text: return "text " + name + " \"" + e.text + "\"";
    case Check::Active: return "active " + name + (e.value != 0 ? " true" : " false");
    case Check::Scene: return "scene " + num(e.value);
    case Check::TimeScale: return "timescale " + num(e.value);
    case Check::Count: return "count " + name + " " + cmp + " " + num(e.value);
    case Check::Sound: return "sound " + name + " " + cmp + " " + num(e.value);
  }
  return "?";
}

std::string writtenName(std::string_view name) {
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
  auto plain = [&](char c) { return !control(c) && c != ' ' && c != '"' && c != '#' && c != '=' && c != '\\'; };
  bool bare = !name.empty();
  for (std::string_view rest = name; bare && !rest.empty();) {
    const std::size_t length = utf8::sequenceLength(rest);
    bare = length != 0 && plain(rest[0]);
    rest.remove_prefix(bare ? length : 0);
  }
  if (bare) return std::string(name);
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  while (!name.empty()) {
    const std::size_t length = utf8::sequenceLength(name);
    if (length == 0 || control(name[0])) {
      const auto byte = static_cast<unsigned char>(name[0]);
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      if (name[0] == '"' || name[0] == '\\') quoted += '\\';
      quoted.append(name.substr(0, length));
    }
    name.remove_prefix(length == 0 ? 1 : length);
  }
  return quoted + "\"";
}

}  // namespace ct::script
