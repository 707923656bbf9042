// Fuzz target: the save store opened on a file of any bytes. It must open (keeping a
// bad file aside, or playing on in memory), read, take a write and flush without
// crashing, and a reopened store must hold the write.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace {

namespace fs = std::filesystem;

// One folder for this fuzzing process, emptied after every input.
const std::string& folder() {
  static const std::string dir = [] {
    std::string pattern = (fs::temp_directory_path() / "crosstown-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/save.db";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  ct::Log log;
  log.setEcho(false);
  std::optional<ct::SaveStore> store(std::in_place, path, &log);
  (void)store->all();
  const std::int32_t written = store->getInt("coinvalue") ^ 1;
  store->setInt("coinvalue", written);
  const bool kept = store->flush() && store->persistent();
  store.reset();
  if (kept) {
    store.emplace(path, &log);
    if (store->getInt("coinvalue") != written) std::abort();  // a flushed write was lost
    store.reset();
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder(), ec)) fs::remove_all(entry.path(), ec);
  return 0;
}
