#pragma once
// Changes a session could not write into its save (private to save_store.cpp), kept in a
// small file beside it ("<save>-unsaved") until the next start writes them in. Only the
// copy that holds the save's lock writes or reads it, and only after reading the save,
// so its values are always the latest of their keys.
//
// Text, one change a line, keys as raw bytes behind their length:
//   crosstown kept changes 1
//   VALUE LENGTH KEY
//   end

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ct::kept {

using Changes = std::vector<std::pair<std::string, std::int32_t>>;

enum class Read { absent, read, bad };

// Reads the changes kept at `path`; `error` says why a file is bad or cannot be read.
// Anything but a regular file there (a link above all) is bad, and never followed.
Read read(const std::string& path, Changes& changes, std::string& error);

// Writes the changes whole (a new file of this write's own, renamed over the old), or
// leaves the old one.
bool write(const std::string& path, const Changes& changes, std::string& error);

}  // namespace ct::kept
