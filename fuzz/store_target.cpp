// Fuzz target: the save store opened on a file of any bytes, with the files SQLite
// keeps beside it: a write-ahead log (-wal) and a rollback journal (-journal) left by a
// game that stopped mid-write. It must open (keeping a bad file aside, or playing on in
// memory), read, take a write and flush without crashing, and a reopened store must
// hold the write.
//
// One input is the save file's bytes, then for each file beside it a marker line naming
// it and its bytes: SAVE [MARKER(-wal) WAL] [MARKER(-journal) JOURNAL], in any order.
// An input without a marker is a save file alone.

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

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

// The files beside the save, by the suffix SQLite gives them, each after its marker.
constexpr std::string_view kSidecars[] = {"-wal", "-journal"};
constexpr std::string_view kMarkers[] = {"\n==crosstown sidecar -wal==\n", "\n==crosstown sidecar -journal==\n"};
constexpr std::size_t kFiles = std::size(kSidecars) + 1;  // the save, then its sidecars

struct Files {
  std::optional<std::string_view> bytes[kFiles];  // [0] the save; a sidecar only if marked
};

// memmem, not string_view::find, so libFuzzer sees the markers it is looking for.
std::size_t find(std::string_view hay, std::string_view needle) {
  const void* at = memmem(hay.data(), hay.size(), needle.data(), needle.size());
  return at ? std::size_t(static_cast<const char*>(at) - hay.data()) : std::string_view::npos;
}

Files split(std::string_view input) {
  Files files;
  std::size_t into = 0;  // the file the bytes up to the next marker belong to
  for (;;) {
    std::size_t cut = std::string_view::npos, next = 0;
    for (std::size_t i = 0; i < std::size(kMarkers); ++i) {
      const std::size_t at = find(input, kMarkers[i]);
      if (at < cut) {
        cut = at;
        next = i + 1;
      }
    }
    files.bytes[into] = input.substr(0, cut);
    if (cut == std::string_view::npos) return files;
    input.remove_prefix(cut + kMarkers[next - 1].size());
    into = next;
  }
}

void write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/save.db";
  const Files files = split({reinterpret_cast<const char*>(data), size});
  write(path, *files.bytes[0]);
  for (std::size_t i = 0; i < std::size(kSidecars); ++i)
    if (files.bytes[i + 1]) write(path + std::string(kSidecars[i]), *files.bytes[i + 1]);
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
