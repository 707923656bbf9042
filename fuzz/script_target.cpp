// Fuzz target: the run-script parser takes any text. Every line either parses or is
// reported as an error; what parses reads back through describe() and formatNumber().

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/harness/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ct::script::Script s = ct::script::parse(text, "fuzz.txt");
  for (const ct::script::Action& a : s.actions) {
    if (a.verb == ct::script::Verb::Expect || a.verb == ct::script::Verb::Await) {
      (void)ct::script::describe(a.expect);
      (void)ct::script::compare(a.expect.value, a.expect.cmp, a.expect.value);
    }
    (void)ct::script::formatNumber(a.x);
  }
  return 0;
}
