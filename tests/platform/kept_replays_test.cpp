// The replays kept beside a save: a session's replay joins them only once it is whole,
// and no link in the replays folder, nor the folder itself being one, makes the game
// write anywhere else.

#include "platform/harness/kept_replays.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/temp_folder.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(folder)) all.push_back(entry.path().filename().string());
  std::sort(all.begin(), all.end());
  return all;
}

const std::vector<std::string> kFive = {"last-1.run", "last-2.run", "last-3.run", "last-4.run", "last-5.run"};

TEST(KeptReplays, ANewReplayJoinsTheKeptOnesOnlyOnceWhole) {
  test::TempFolder folderOfSave;
  const std::string savePath = folderOfSave / "save.db";
  const fs::path folder = folderOfSave.path() / "replays";
  EXPECT_EQ(KeptReplays::path(savePath, 3), (folder / "last-3.run").string());
  fs::create_directory(folder);
  for (int age = 1; age <= KeptReplays::kKept; ++age) writeAll(KeptReplays::path(savePath, age), "old " + std::to_string(age));

  {  // cut short: it goes, and the five stay as they were
    KeptReplays kept;
    std::string error;
    std::FILE* file = kept.begin(savePath, error);
    ASSERT_TRUE(file) << error;
    std::fputs("half a li", file);
    std::fclose(file);
    kept.drop();
    EXPECT_EQ(names(folder), kFive);
    for (int age = 1; age <= KeptReplays::kKept; ++age)
      EXPECT_EQ(readAll(KeptReplays::path(savePath, age)), "old " + std::to_string(age));
  }
  {  // whole: the newest, the others one place down, the oldest gone
    KeptReplays kept;
    std::string error;
    std::FILE* file = kept.begin(savePath, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(fs::path(kept.newPath()).parent_path(), folder);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(readAll(KeptReplays::path(savePath, 1)), "old 1") << "untouched while the session plays";
    ASSERT_TRUE(kept.keep(error)) << error;
    EXPECT_EQ(names(folder), kFive);
    EXPECT_EQ(readAll(KeptReplays::path(savePath, 1)), "new");
    for (int age = 2; age <= KeptReplays::kKept; ++age)
      EXPECT_EQ(readAll(KeptReplays::path(savePath, age)), "old " + std::to_string(age - 1));
  }
  {  // a session that ends without a word about its replay leaves nothing behind
    KeptReplays kept;
    std::string error;
    std::fclose(kept.begin(savePath, error));
  }
  EXPECT_EQ(names(folder), kFive);
}

TEST(KeptReplays, NoLinkMakesTheGameWriteElsewhere) {
  struct Case {
    const char* what;
    const char* link;  // in the save's folder, to the victim
    bool folderLink;   // the link is the replays folder itself, to a folder elsewhere
    const char* says;  // why no replay is begun, or empty
  };
  const std::string pidName = "replays/.new-" + std::to_string(::getpid()) + ".run";
  const Case cases[] = {
      {"a link at the newest", "replays/last-1.run", false, ""},
      {"a link at an older one", "replays/last-3.run", false, ""},
      {"a link at the oldest", "replays/last-5.run", false, ""},
      {"a link at the new replay's own name", pidName.c_str(), false, "File exists"},
      {"the folder a link", "replays", true, "is a link, not a folder of the game's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folderOfSave;
    const std::string savePath = folderOfSave / "save.db";
    const fs::path folder = folderOfSave.path() / "replays", elsewhere = folderOfSave.path() / "elsewhere";
    const fs::path victim = c.folderLink ? elsewhere : elsewhere / "victim.txt";
    fs::create_directory(elsewhere);
    writeAll(elsewhere / "victim.txt", "victim\n");
    if (!c.folderLink) fs::create_directory(folder);
    for (int age = 1; age <= KeptReplays::kKept; ++age)
      if (!c.folderLink) writeAll(KeptReplays::path(savePath, age), "old");
    fs::path link = folderOfSave.path() / c.link;
    fs::remove(link);
    fs::create_symlink(victim, link);

    KeptReplays kept;
    std::string error;
    std::FILE* file = kept.begin(savePath, error);
    if (*c.says) {
      EXPECT_FALSE(file);
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    } else {
      ASSERT_TRUE(file) << error;
      std::fputs("new", file);
      std::fclose(file);
      ASSERT_TRUE(kept.keep(error)) << error;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(KeptReplays::path(savePath, 1))));
      EXPECT_EQ(readAll(KeptReplays::path(savePath, 1)), "new");
    }
    EXPECT_EQ(readAll(elsewhere / "victim.txt"), "victim\n");
    EXPECT_EQ(names(elsewhere), std::vector<std::string>{"victim.txt"});
  }
}

}  // namespace
}  // namespace ct
