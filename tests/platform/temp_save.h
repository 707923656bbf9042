#pragma once
// A folder of a test's own for a save file, removed with everything in it at the end.

#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <string>

namespace ct::test {

struct TempSave {
  std::string dir, path;
  TempSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crosstown-test-XXXXXX").string();
    [[maybe_unused]] const char* made = mkdtemp(pattern.data());
    assert(made && "a folder for the test's save");
    dir = pattern;
    path = dir + "/save.db";
  }
  ~TempSave() { std::filesystem::remove_all(dir); }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;
};

}  // namespace ct::test
