#pragma once
// Where the game's pictures are, found from where the program itself is: an installed
// game reads them from its own prefix, the program a build just made reads the source
// tree's; a program that cannot tell where it is looks in the prefix it was built for.
// The working folder is never looked at, so the game starts from anywhere.

#include <optional>
#include <string>

namespace ct::app {

// The folder that holds "<image>.svg" for every picture name, or nothing; then `looked`
// says where the game looked, for the message that a broken install shows.
std::optional<std::string> findDataDir(std::string& looked);

}  // namespace ct::app
