#pragma once
// The keys a player can bind to an action, by the names Input gives them (the SDL key
// name in lower case), each with the number that stands for it in the save. The numbers
// never change: a key added later takes the next one.

#include <string_view>

namespace ct {

// The key's number, from 1; 0 when it is not one a player can bind.
int keyNumber(std::string_view name);
// The key a number stands for; empty when none does.
std::string_view keyNamed(int number);

}  // namespace ct
