#include "platform/harness/stats.h"

#include <gtest/gtest.h>

#include <string>

namespace ct {
namespace {

// The report is JSON, which holds only UTF-8: a saved key of any bytes must come out
// as text that reads back as one key of its own.
TEST(StatsReport, SavedKeysOfAnyBytesAreWrittenAsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"coinvalue", "coinvalue"},
      {"", ""},
      {"ключ €𝄞", "ключ €𝄞"},
      {"a\xff" "b", "a\\xffb"},
      {"\xc3", "\\xc3"},                   // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"a\\xffb", "a\\\\xffb"},            // typed as text, told apart from the byte
  };
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& [key, reported] : cases) {
    SCOPED_TRACE(reported);
    EXPECT_EQ(reportedKey(key), reported);
    keys[reportedKey(key)] = 1;
  }
  EXPECT_EQ(keys.size(), std::size(cases));
  EXPECT_NO_THROW((void)keys.dump(2));
}

}  // namespace
}  // namespace ct
