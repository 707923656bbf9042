#include "app/data_dir.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ct::app {
namespace {

namespace fs = std::filesystem;

// The folder of the running program, with every link resolved: a link to the game in
// another folder still finds the prefix it was installed into. Nothing when the system
// does not say where the program is, or a folder on the way cannot be entered; then
// `why` says what went wrong.
std::optional<fs::path> programFolder(std::string& why) {
  std::error_code ec;
  fs::path self = fs::canonical("/proc/self/exe", ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  return self.parent_path();
}

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// A build leaves a note beside the program it made naming the source tree's pictures;
// nothing installs it, so an installed game never reads the source tree.
std::optional<fs::path> fromBuildNote(const fs::path& folder) {
  std::ifstream note(folder / "crosstown-pictures");
  std::string line;
  if (!note || !std::getline(note, line) || line.empty()) return std::nullopt;
  return fs::path(line);
}

}  // namespace

std::optional<std::string> findDataDir(std::string& looked) {
#ifdef __EMSCRIPTEN__
  // On a page the pictures come in the page's data package, mounted at /assets.
  (void)looked;
  return std::string("/assets");
#else
  std::string why;
  std::optional<fs::path> folder = programFolder(why);
  if (!folder) {
    // The prefix the build was made for, where an install that did not move has them.
    const fs::path prefix = CROSSTOWN_INSTALLED_DATA;
    if (isFolder(prefix)) return prefix.string();
    looked = prefix.string() + ", the prefix it was built for, as it cannot tell where it is from /proc/self/exe: " +
             why;
    return std::nullopt;
  }
  std::optional<fs::path> built = fromBuildNote(*folder);
  if (built && isFolder(*built)) return built->string();
  // Installed: the pictures are at the same place relative to the program in every
  // prefix (<prefix>/share/crosstown from <prefix>/bin or <prefix>/games).
  fs::path installed = (*folder / CROSSTOWN_DATA_FROM_PROGRAM).lexically_normal();
  if (isFolder(installed)) return installed.string();
  looked = installed.string();
  if (built) looked += " and " + built->string();
  return std::nullopt;
#endif
}

}  // namespace ct::app
