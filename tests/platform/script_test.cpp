#include "platform/harness/script.h"

#include <gtest/gtest.h>

namespace ct::script {
namespace {

TEST(ScriptParse, ReadsEveryVerb) {
  // The odd spacing is part of the test: a comment line, a blank line, leading spaces, a tab
  // between words, a trailing comment and one line ending in a carriage return and newline.
  const Script s = parse(
      "# a whole run\n"
      "\n"
      "0 click TapToStart\n"
      "  12\tpress OnPointerDownRight   # walk\n"
      "3 release OnPointerDownRight\n"
      "0 key down space\n"
      "1 key up escape\n"
      "0 pointer down 640 360.5\n"
      "0 pointer up 10 20\n"
      "0 set coinvalue -7\n"
      "2 screenshot out/shot.png\r\n"
      "0 quit\n",
      "run.txt");
  // The streamed text is evaluated only when the assertion fails, so front() is not called on an
  // empty error list.
  ASSERT_TRUE(s.ok()) << s.errors.front();
  ASSERT_EQ(s.actions.size(), 10u);
  const Action& press = s.actions[1];
  EXPECT_EQ(press.line, 4);
  EXPECT_EQ(press.wait, 12);
  EXPECT_EQ(press.verb, Verb::Press);
  EXPECT_EQ(press.name, "OnPointerDownRight");
  EXPECT_EQ(s.actions[3].verb, Verb::KeyDown);
  EXPECT_EQ(s.actions[3].name, "space");
  EXPECT_EQ(s.actions[4].verb, Verb::KeyUp);
  EXPECT_EQ(s.actions[5].verb, Verb::PointerDown);
  EXPECT_FLOAT_EQ(s.actions[5].x, 640);
  EXPECT_FLOAT_EQ(s.actions[5].y, 360.5f);
  EXPECT_EQ(s.actions[6].verb, Verb::PointerUp);
  EXPECT_EQ(s.actions[7].value, -7);
  // The carriage return before the newline must not end up in the file name.
  EXPECT_EQ(s.actions[8].name, "out/shot.png");
  EXPECT_EQ(s.actions[8].line, 11);
  EXPECT_EQ(s.actions[9].verb, Verb::Quit);
}

// What a recording writes: the options of its header, then the inputs as they came.
TEST(ScriptParse, ReadsARecordedSession) {
  const Script s = parse(
      "option seed 18446744073709551615\n"
      "option scene 2\n"
      "option key coinvalue 40\n"
      "option key \"odd key\" -3\n"
      "option ad-unit \"ca app/7\"\n"
      "option ad-fill 0.25\n"
      "0 time 0.0171234\n"
      "0 pointer move 0.1 719.99994\n"
      "1 finger up 1002 1153.3334 593.3333\n"
      "0 pad down 3 dpad-left\n"
      "0 pad axis 3 right-trigger -0.73125\n"
      "0 pad gone 3\n"
      "0 focus lost\n"
      "0 size 1920 1080\n"
      "0 safe 141 0 141 63\n"
      "0 fullscreen on\n"
      "2 fullscreen off\n",
      "r.run");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  EXPECT_EQ(s.header.seed, 18446744073709551615u);
  EXPECT_EQ(s.header.scene, 2);
  const std::vector<std::pair<std::string, std::int32_t>> keys = {{"coinvalue", 40}, {"odd key", -3}};
  EXPECT_EQ(s.header.keys, keys);
  EXPECT_EQ(s.header.adUnit, "ca app/7");
  EXPECT_EQ(s.header.adFill, 0.25f);
  EXPECT_FALSE(s.header.adLatency);
  ASSERT_EQ(s.actions.size(), 11u);
  EXPECT_EQ(s.actions[0].line, 7);
  EXPECT_EQ(s.actions[0].amount, 0.0171234f);
  EXPECT_EQ(s.actions[1].verb, Verb::PointerMove);
  EXPECT_EQ(s.actions[1].y, 719.99994f);
  EXPECT_EQ(s.actions[2].verb, Verb::FingerUp);
  EXPECT_EQ(s.actions[2].id, 1002);
  EXPECT_EQ(s.actions[2].x, 1153.3334f);
  EXPECT_EQ(s.actions[3].verb, Verb::PadDown);
  EXPECT_EQ(PadInput(s.actions[3].code), PadInput::DpadLeft);
  EXPECT_EQ(PadAxis(s.actions[4].code), PadAxis::TriggerRight);
  EXPECT_EQ(s.actions[4].amount, -0.73125f);
  EXPECT_EQ(s.actions[5].verb, Verb::PadGone);
  EXPECT_EQ(s.actions[6].verb, Verb::FocusLost);
  EXPECT_EQ(s.actions[7].width, 1920);
  EXPECT_EQ(s.actions[7].height, 1080);
  EXPECT_EQ(s.actions[8].verb, Verb::Safe);
  EXPECT_EQ(s.actions[8].insets[0], 141);
  EXPECT_EQ(s.actions[8].insets[3], 63);
  EXPECT_EQ(s.actions[9].verb, Verb::Fullscreen);
  EXPECT_EQ(s.actions[9].value, 1);
  EXPECT_EQ(s.actions[10].value, 0);
}

TEST(ScriptParse, NamesEveryGamepadInputAsItReadsBack) {
  // Walks the values from 0 to kPadInputs - 1, so an input whose printed name the parser does not
  // accept, or reads as another input, fails here. The line has no newline at its end, which parse
  // must also accept.
  for (std::size_t i = 0; i < kPadInputs; ++i) {
    const std::string line = "0 pad up 1 " + std::string(padInputName(PadInput(i)));
    const Script s = parse(line, "p");
    ASSERT_TRUE(s.ok()) << line;
    EXPECT_EQ(s.actions[0].code, int(i));
  }
}

// One script line and the Expectation it must give. Fields the line does not set are checked too:
// text stays empty, value stays 0 and cmp is Eq when no operator is written.
struct ExpectCase {
  const char* line;
  Check check;
  const char* name;
  Cmp cmp;
  // Also carries true and false, as 1 and 0, for the active check.
  double value;
  const char* text;
};

TEST(ScriptParse, ReadsEveryExpectation) {
  const ExpectCase cases[] = {
      {"0 expect key coinvalue >= 300", Check::Key, "coinvalue", Cmp::Ge, 300, ""},
      {"0 expect key h0 != -1", Check::Key, "h0", Cmp::Ne, -1, ""},
      {"0 expect text score \"0\"", Check::Text, "score", Cmp::Eq, 0, "0"},
      {"0 expect text /Canvas/Title \"Game over # 2\"", Check::Text, "/Canvas/Title", Cmp::Eq, 0, "Game over # 2"},
      {"0 expect text Quote \"say \\\"hi\\\" \\\\ bye\"", Check::Text, "Quote", Cmp::Eq, 0, "say \"hi\" \\ bye"},
      {"0 expect text Empty \"\"", Check::Text, "Empty", Cmp::Eq, 0, ""},
      {"0 expect text \"Start Menu\" \"Tap\"", Check::Text, "Start Menu", Cmp::Eq, 0, "Tap"},
      {"0 expect active StartMenu true", Check::Active, "StartMenu", Cmp::Eq, 1, ""},
      {"0 expect active /Men/Menanim false", Check::Active, "/Men/Menanim", Cmp::Eq, 0, ""},
      {"0 expect scene 3", Check::Scene, "", Cmp::Eq, 3, ""},
      {"0 expect timescale 0.5", Check::TimeScale, "", Cmp::Eq, 0.5, ""},
      {"0 expect count Bullet < 4", Check::Count, "Bullet", Cmp::Lt, 4, ""},
      {"0 expect count enemy <= 0", Check::Count, "enemy", Cmp::Le, 0, ""},
      {"0 expect sound buysound > 1", Check::Sound, "buysound", Cmp::Gt, 1, ""},
      {"0 expect sound nobullet == 2", Check::Sound, "nobullet", Cmp::Eq, 2, ""},
  };
  for (const ExpectCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = parse(c.line, "t");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    ASSERT_EQ(s.actions.size(), 1u);
    const Expectation& e = s.actions[0].expect;
    EXPECT_EQ(s.actions[0].verb, Verb::Expect);
    EXPECT_EQ(e.check, c.check);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.cmp, c.cmp);
    EXPECT_EQ(e.value, c.value);
    EXPECT_EQ(e.text, c.text);
  }
}

TEST(ScriptParse, AwaitCarriesItsLimitAndExpectation) {
  // The first number is the wait before the action, as for other verbs; the second is the limit in
  // frames. What follows is read in the same form as after expect.
  const Script s = parse("5 await 120 text score \"40\"", "t");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  const Action& a = s.actions.at(0);
  EXPECT_EQ(a.verb, Verb::Await);
  EXPECT_EQ(a.wait, 5);
  EXPECT_EQ(a.frames, 120);
  EXPECT_EQ(a.expect.check, Check::Text);
  EXPECT_EQ(a.expect.text, "40");
}

TEST(ScriptParse, RejectsMalformedLinesWithFileAndLine) {
  struct Bad {
    const char* line;
    const char* says;  // a part of the message
  };
  const Bad cases[] = {
      {"click TapToStart", "frames to wait"},
      {"-1 click TapToStart", "frames to wait"},
      {"1.5 quit", "frames to wait"},
      {"\"3\" quit", "frames to wait"},
      {"99999999999 quit", "frames to wait"},
      {"0", "missing a verb"},
      {"0 clik TapToStart", "unknown verb 'clik'"},
      {"0 click", "missing the operation name"},
      {"0 click A B", "unexpected 'B'"},
      {"0 quit now", "unexpected 'now'"},
      {"0 key sideways a", "down or up"},
      {"0 key down", "missing the key name"},
      {"0 pointer down 10", "missing the y position"},
      {"0 pointer up x 10", "x position must be a number"},
      {"0 pointer up 10 inf", "must be a number"},
      {"0 set coinvalue", "missing the value"},
      {"0 set coinvalue 2.5", "whole number"},
      {"0 set coinvalue 3000000000", "whole number"},
      {"0 expect", "missing what to expect"},
      {"0 expect colour red", "cannot expect 'colour'"},
      {"0 expect key coinvalue = 3", "== != < <= > >="},
      {"0 expect key coinvalue ==", "missing the value"},
      {"0 expect text score 40", "double quotes"},
      {"0 expect text score \"40", "no closing quote"},
      {"0 expect text score \"40\"x", "space must follow"},
      {"0 expect text sc\"ore \"40\"", "quote inside a word"},
      {"0 expect active StartMenu yes", "true or false"},
      {"0 expect scene -1", "scene number"},
      {"0 expect scene one", "scene number"},
      {"0 expect timescale fast", "time scale must be a number"},
      {"0 expect count Bullet 3", "== != < <= > >="},
      {"0 expect sound buysound >= many", "whole number"},
      {"0 await text score \"1\"", "frame limit"},
      {"0 await 0 scene 1", "frame limit"},
      {"0 await 10 expect scene 1", "cannot expect 'expect'"},
      {"0 screenshot", "missing the file name"},
      {"0 pointer sideways 1 2", "down, move or up"},
      {"0 finger down 0 1 2", "finger id must be a whole number from 1"},
      {"0 finger move 3 1", "missing the y position"},
      {"0 pad down 1 z", "the gamepad input must be one of a, b,"},
      {"0 pad axis 1 left-x 1.5", "axis value must be a number from -1 to 1"},
      {"0 pad wave 1", "down, up, axis or gone"},
      {"0 focus found", "expected lost"},
      {"0 size 0 720", "width"},
      {"0 time 0", "frame time in seconds"},
      {"0 time 0.016 0.017", "unexpected '0.017'"},
      {"0 fullscreen", "missing on or off"},
      {"0 fullscreen maybe", "expected on or off, not 'maybe'"},
      {"option seed 7", "options come before the first action"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = parse(std::string("0 quit\n\n") + c.line + "\n", "bad.txt");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].rfind("bad.txt:3: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.says), std::string::npos) << s.errors[0];
  }
}

TEST(ScriptParse, ReportsEveryBadLineAndKeepsNoneOfThemAsActions) {
  const Script s = parse("0 quit\n0 jump\n# fine\n0 expect scene x\n1 quit", "s");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].rfind("s:2: ", 0), 0u);
  EXPECT_EQ(s.errors[1].rfind("s:4: ", 0), 0u);
  EXPECT_EQ(s.actions.size(), 2u);
}

// A recording says so in its header and ends with its end mark: one cut anywhere after
// its header (a full disk) says so and plays no line, and a file with nothing in it
// plays nothing either. Hand-written scripts need no end mark.
TEST(ScriptParse, ARecordingCutShortIsRefused) {
  const std::string head = "# recorded\noption recorded\noption seed 3\n";
  struct Case {
    std::string text;
    const char* says;  // the one error, or empty
  };
  const Case cases[] = {
      {head + "0 time 0.02\n3 pointer down 640 360\n1 quit\nend\n", ""},
      {head + "0 time 0.02\n1 quit\nend", ""},
      {head + "0 quit\nend\n\n# a note\n", ""},
      {"0 click TapToStart\n1 quit\n", ""},
      {"option seed 3\n", ""},
      {"0 quit\nend\n", ""},
      {head + "0 time 0.02\n3 pointer down 640 360\n1 quit\n", "r.run: the recording ends before its end mark: it was cut short"},
      {head + "0 time 0.02\n3 pointer down 64", "r.run: the recording ends before its end mark: it was cut short"},
      {head + "0 time 0.02\n3 pointer do", "r.run: the recording ends before its end mark: it was cut short"},
      {head + "0 time 0.02\n3 set \"odd\x0", "r.run: the recording ends before its end mark: it was cut short"},
      {head, "r.run: the recording ends before its end mark: it was cut short"},
      {head + "0 quit\nen", "r.run: the recording ends before its end mark: it was cut short"},
      {head + "0 quit\nend\n0 quit\n", "r.run:6: nothing may follow the end mark"},
      {"0 quit\nend\nend\n", "r.run:3: nothing may follow the end mark"},
      {"0 quit\nend now\n", "r.run:2: the end mark 'end' stands alone on its line"},
      {"", "r.run: the script is empty: there is nothing to play"},
      {"\n\r\n", "r.run: the script is empty: there is nothing to play"},
      {"# A session of the game, rec", "r.run: the script is empty: there is nothing to play"},
      {"option rec", "r.run:1: unknown option 'rec'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Script s = parse(c.text, "r.run");
    if (*c.says == 0) {
      EXPECT_TRUE(s.ok()) << s.errors.front();
      continue;
    }
    ASSERT_EQ(s.errors.size(), 1u) << s.errors.front();
    EXPECT_EQ(s.errors[0].rfind(c.says, 0), 0u) << s.errors[0];
  }
}

// Every name is written so that the parser reads back the very bytes, whatever they are;
// a plain word is written as it is, as it always was.
TEST(ScriptWrittenName, ReadsBackToTheSameBytes) {
  struct Case {
    std::string name, written;
  };
  const Case cases[] = {
      {"coinvalue", "coinvalue"},
      {"settings.fullscreen", "settings.fullscreen"},
      {"left ctrl", "\"left ctrl\""},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"x 5\n0 set coinvalue 999999\n#", "\"x 5\\x0a0 set coinvalue 999999\\x0a#\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"\xFF\xC3", "\"\\xff\\xc3\""},
      {"tab\tcr\r\x7f", "\"tab\\x09cr\\x0d\\x7f\""},
      {"", "\"\""},
      {"a=b", "\"a=b\""},
      {"#1", "\"#1\""},
      {"\\x41", "\"\\\\x41\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(writtenName(c.name), c.written);
    const Script s = parse("option key " + c.written + " 1\n0 set " + c.written + " 2\n0 expect key " + c.written +
                               " == 2\n",
                           "n");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    EXPECT_EQ(s.header.keys.at(0).first, c.name);
    EXPECT_EQ(s.actions.at(0).name, c.name);
    EXPECT_EQ(s.actions.at(1).expect.name, c.name);
  }
  // A backslash that begins no escape is itself, as hand-written scripts have it.
  const Script s = parse("0 screenshot \"C:\\shots\\x1.png\"\n", "w");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  EXPECT_EQ(s.actions[0].name, "C:\\shots\\x1.png");
}

TEST(ScriptParse, SkipsTheByteOrderMarkAnEditorWrote) {
  // The literal is split because a hex escape takes every hex digit that follows, and the 0 would
  // otherwise become part of it.
  const Script s = parse("\xEF\xBB\xBF" "0 click TapToStart\n1 quit\n", "bom.txt");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  ASSERT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(s.actions[0].verb, Verb::Click);
  EXPECT_EQ(s.actions[0].line, 1);
  // Only at the very start: anywhere else the mark is part of a word.
  EXPECT_FALSE(parse("0 quit\n\xEF\xBB\xBF" "0 quit\n", "bom.txt").ok());
}

TEST(ScriptParse, TakesUtf8TextInNamesAndQuotes) {
  // Holds characters of two, three and four bytes, which must come through unchanged.
  const Script s = parse("0 expect text Title \"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xAB\"\n", "t");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  EXPECT_EQ(s.actions[0].expect.text, "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xAB");
}

TEST(ScriptParse, RefusesWhatIsNotTextAtTheLineItStops) {
  struct Case {
    // A std::string with an explicit length can hold NUL bytes, where a plain C string would end
    // at the first one.
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {std::string("0 quit\n0 click A\0B\n", 18), "bin:2: a NUL byte"},
      {std::string("\0\0\0\0", 4), "bin:1: a NUL byte"},
      {"0 quit\n\n0 click \xFF\n", "bin:3: bytes that are not UTF-8"},
      {"0 click \x80\n", "bin:1: bytes that are not UTF-8"},            // a lone continuation byte
      {"0 click \xC3\n", "bin:1: bytes that are not UTF-8"},            // cut short by the line's end
      {"0 click \xE2\x82", "bin:1: bytes that are not UTF-8"},          // cut short by the file's end
      {"0 click \xC0\xAF\n", "bin:1: bytes that are not UTF-8"},        // overlong '/'
      {"0 click \xE0\x80\xAF\n", "bin:1: bytes that are not UTF-8"},    // overlong, three bytes
      {"0 click \xED\xA0\x80\n", "bin:1: bytes that are not UTF-8"},    // a surrogate
      {"0 click \xF4\x90\x80\x80\n", "bin:1: bytes that are not UTF-8"},  // above U+10FFFF
      {"\xFF\xFE" "0\0 \0q\0", "bin:1: bytes that are not UTF-8"},      // UTF-16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Script s = parse(c.text, "bin");
    ASSERT_EQ(s.errors.size(), 1u);  // one message for the file, not one a line
    EXPECT_EQ(s.errors[0].rfind(c.says, 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find("a script must be UTF-8 text"), std::string::npos);
    // In the first row a good quit comes before the NUL byte and is dropped as well: bad bytes
    // reject the whole text, while a malformed line costs only itself.
    EXPECT_TRUE(s.actions.empty());
  }
}

TEST(ScriptCompare, HoldsAsWritten) {
  // Operands read left to right, as in 2 < 3. Equal operands tell the strict operators from the
  // others: 3 < 3 fails but 3 <= 3 holds.
  EXPECT_TRUE(compare(3, Cmp::Eq, 3));
  EXPECT_FALSE(compare(3, Cmp::Ne, 3));
  EXPECT_TRUE(compare(2, Cmp::Lt, 3));
  EXPECT_FALSE(compare(3, Cmp::Lt, 3));
  EXPECT_TRUE(compare(3, Cmp::Le, 3));
  EXPECT_TRUE(compare(4, Cmp::Gt, 3));
  EXPECT_FALSE(compare(2, Cmp::Ge, 3));
}

TEST(ScriptDescribe, ReadsBackAsTheLineWasWritten) {
  for (const char* form : {"key coinvalue >= 300", "key \"x\\x0a1\" == 2", "text score \"40\"", "active StartMenu false", "scene 2",
                           "timescale 0.5", "count Bullet != 0", "sound buysound == 1"}) {
    const Script s = parse(std::string("0 expect ") + form, "d");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    EXPECT_EQ(describe(s.actions[0].expect), form);
  }
}

}  // namespace
}  // namespace ct::script
