/*
 * Maps key names to the numbers kept in the save and back, through one table whose positions give
 * the numbers, so the two functions undo each other for every listed key.
 */
#include "platform/ui/key_names.h"

#include <iterator>

namespace ct {

namespace {

// In the order of their numbers, from 1. Append only.
constexpr std::string_view kKeys[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "return", "escape", "backspace", "tab", "space",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "insert", "home", "pageup", "delete", "end", "pagedown",
    "right", "left", "down", "up",
    "keypad /", "keypad *", "keypad -", "keypad +", "keypad enter",
    "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7", "keypad 8",
    "keypad 9", "keypad 0", "keypad .",
    "left ctrl", "left shift", "left alt", "left gui", "right ctrl", "right shift", "right alt", "right gui",
    "capslock", "menu", "pause", "#",
};

}  // namespace

int keyNumber(std::string_view name) {
  // The match is exact and case matters: "a" at index 0 gives 1, "0" at index 26 gives 27, "A"
  // gives 0.
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    if (kKeys[i] == name) return int(i) + 1;
  return 0;
}

std::string_view keyNamed(int number) {
  // Zero, keyNumber's answer for an unknown name, fails here like a number past the table's end.
  if (number < 1 || number > int(std::size(kKeys))) return {};
  return kKeys[std::size_t(number - 1)];
}

}  // namespace ct
