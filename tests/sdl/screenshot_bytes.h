#pragma once
// Frames compared byte for byte: a file's bytes, and a renderer's last frame as the bytes
// of its screenshot, written into a folder of the running test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/renderer.h"
#include "tests/temp_folder.h"

namespace ct {

inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string screenshotBytes(SdlRenderer& r, const std::string& name) {
  const test::TempFolder folder;
  const std::string path = folder / name;
  std::string error;
  EXPECT_TRUE(r.screenshot(path, error)) << error;
  return fileBytes(path);
}

}  // namespace ct
