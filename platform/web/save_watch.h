#pragma once
// When the save file goes to the browser's storage. The store writes its file (in the
// page's memory) after every frame that changed a key; the page copies that file to
// the browser's storage at once after a frame that changed one of the urgent keys (a
// purchase, a payment, a death: a reload must never lose a coin or an item), and
// otherwise at most once a second.

#include <cstdint>
#include <string>
#include <vector>

namespace ct {

class SaveStore;

class SaveWatch {
 public:
  SaveWatch(const SaveStore& store, std::vector<std::string> urgentKeys);

  // After each frame: asks the page to copy the file when the frame wrote to it.
  void afterFrame();
  // Asks for a copy now (the page is hidden or left, the run is over).
  void copyNow();

  enum class Copy { none, soon, now };
  // What the writes since the last call ask for (afterFrame without the page).
  Copy due();

 private:
  const SaveStore& store_;
  std::vector<std::string> urgentKeys_;
  std::vector<std::int32_t> urgentValues_;  // as last copied
  std::uint64_t commits_;
};

}  // namespace ct
