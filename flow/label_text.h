#pragma once
// Counter labels written every frame without touching the heap: the text is put
// together in a small buffer on the stack and handed to the label as a view.

#include <string_view>

namespace ct {

class Label;

// Sets `label` to prefix, `value` in plain decimal, then suffix ("SCORE:120").
void setCounterText(Label& label, std::string_view prefix, long long value,
                    std::string_view suffix = {});

}  // namespace ct
