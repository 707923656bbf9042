#pragma once
// UTF-8 as the game reads it from outside (scripts, saved key names): strict, so no
// overlong forms, no surrogates and nothing past U+10FFFF.

#include <cstddef>
#include <string_view>

namespace ct::utf8 {

// The length of the well-formed UTF-8 sequence at the start of `s` (1 to 4), or 0 if
// there is none (also for an empty `s`).
std::size_t sequenceLength(std::string_view s);

}  // namespace ct::utf8
