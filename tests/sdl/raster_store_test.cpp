// Large rasters kept on disk between runs: read back bit for bit, found by the art's
// bytes and size; a file that is not what its name says is made anew and said once;
// what a stopped run left goes at the next start; and trouble with the folder never
// stops the drawing.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/raster_store.h"
#include "platform/sdl/renderer.h"
#include "tests/sdl/png_reader.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

// Opens the other end of a pipe, over and over, if a store still waits on it after a
// while: a store that blocks on it fails the test instead of hanging it.
class PipeWatch {
 public:
  explicit PipeWatch(const fs::path& pipe)
      : thread_([this, pipe](std::stop_token stop) {
          std::mutex m;
          std::unique_lock lock(m);
          std::condition_variable_any wake;
          if (wake.wait_for(lock, stop, std::chrono::seconds(10), [] { return false; }) || stop.stop_requested()) return;
          hung = true;
          while (!stop.stop_requested()) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  std::atomic<bool> hung{false};

 private:
  std::jthread thread_;
};

class RasterStoreTest : public ::testing::Test {
 protected:
  static SDL_Surface* filled(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
  }
  static Uint32 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
  }
  // A see-through raster whose every pixel differs from its neighbours.
  static SDL_Surface* patterned(int w, int h) {
    SDL_Surface* s = filled(w, h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = Uint32(x * 7919 + y * 104729);
    }
    return s;
  }
  static bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
      if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                      std::size_t(a->w) * 4) != 0) {
        return false;
      }
    }
    return true;
  }
  // The one file in `folder` whose name starts so.
  static fs::path named(const fs::path& folder, const std::string& start) {
    for (const auto& f : fs::directory_iterator(folder)) {
      if (f.path().filename().string().rfind(start, 0) == 0) return f.path();
    }
    return {};
  }
  static void overwrite(const fs::path& file, std::streamoff at, const void* bytes, std::size_t n) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(static_cast<const char*>(bytes), std::streamsize(n));
  }
  static void setWord(const fs::path& file, std::streamoff at, Uint32 value) { overwrite(file, at, &value, 4); }
  // A link at `at` in place of its file.
  static void linkAt(const fs::path& at, const fs::path& to, bool hard) {
    fs::remove(at);
    if (hard) {
      fs::create_hard_link(to, at);
    } else {
      fs::create_symlink(to, at);
    }
  }
  test::TempFolder folder;
  const fs::path dir = folder.path();
  Log log;
};

TEST_F(RasterStoreTest, KeepsARasterByItsArtAndSize) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* raster = filled(300, 250, 0x80ff2010);
  store.save(42, 300, 256, raster);
  SDL_FreeSurface(raster);

  RasterStore later(dir.string(), &log);
  SDL_Surface* back = later.load(42, 300, 256);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 300);
  EXPECT_EQ(back->h, 250);
  EXPECT_EQ(pixel(back, 299, 249), 0x80ff2010u);
  SDL_FreeSurface(back);
  EXPECT_EQ(later.load(43, 300, 256), nullptr);  // other art
  EXPECT_EQ(later.load(42, 301, 256), nullptr);  // another size
  EXPECT_TRUE(log.lines().empty());
}

// A first start's rasters are written side by side: each comes back whole, a tall one (more
// rows than one call writes) and one whose rows lie further apart than its width included.
TEST_F(RasterStoreTest, RastersKeptAtOnceComeBackEachAsItWas) {
  RasterStore store(dir.string(), &log);
  std::vector<SDL_Surface*> rasters;
  std::vector<RasterStore::ToSave> saving;
  const int sizes[][2] = {{300, 250}, {60, 1300}, {512, 64}, {48, 48}, {20, 20}};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    SDL_Surface* s = filled(sizes[i][0], sizes[i][1], 0xff000000u | Uint32(0x101010 * (i + 1)));
    for (int y = 0; y < s->h; ++y) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + y % s->w] = Uint32(y);
    rasters.push_back(s);
    saving.push_back({100 + i, s->w, s->h, s, false});
  }
  SDL_Surface* whole = filled(400, 100, 0xff123456);
  SDL_Surface* apart = SDL_CreateRGBSurfaceWithFormatFrom(whole->pixels, 300, 100, 32, whole->pitch,
                                                          SDL_PIXELFORMAT_ARGB8888);
  rasters.push_back(apart);
  saving.push_back({200, 300, 100, apart, true});
  store.saveAll(saving, 4);

  RasterStore later(dir.string(), &log);
  for (const RasterStore::ToSave& r : saving) {
    SDL_Surface* back = later.load(r.svgHash, r.w, r.h);
    if (!later.wants(r.w, r.h)) {
      EXPECT_EQ(back, nullptr);  // too small to keep
      continue;
    }
    ASSERT_NE(back, nullptr) << r.w << "x" << r.h;
    ASSERT_EQ(back->w, r.surface->w);
    ASSERT_EQ(back->h, r.surface->h);
    for (int y = 0; y < back->h; ++y) {
      const auto* kept = static_cast<const Uint8*>(r.surface->pixels) + y * r.surface->pitch;
      ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(back->pixels) + y * back->pitch, kept, std::size_t(back->w) * 4), 0)
          << r.w << "x" << r.h << ", row " << y;
    }
    SDL_FreeSurface(back);
  }
  for (SDL_Surface* s : rasters) SDL_FreeSurface(s);
  SDL_FreeSurface(whole);
  EXPECT_TRUE(log.lines().empty());
}

// Besides its pixels the store knows a raster's size and whether every pixel of it is
// opaque, and reads a part of it on its own (a first frame's strip of a layer).
TEST_F(RasterStoreTest, KnowsWhetherARasterIsOpaqueAndReadsAPartOfIt) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* solid = filled(300, 250, 0);
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 300; ++x) static_cast<Uint32*>(solid->pixels)[y * 300 + x] = 0xff000000u | Uint32(y << 12 | x);
  }
  SDL_Surface* glass = filled(300, 250, 0xfe102030);
  store.save(1, 300, 256, solid);
  store.save(2, 300, 256, glass);
  SDL_FreeSurface(solid);
  SDL_FreeSurface(glass);
  RasterStore::Kept a, b;
  ASSERT_TRUE(store.holds(1, 300, 256, a));
  ASSERT_TRUE(store.holds(2, 300, 256, b));
  EXPECT_TRUE(a.opaque);
  EXPECT_FALSE(b.opaque);
  EXPECT_EQ(a.w, 300);
  EXPECT_EQ(a.h, 250);

  // A narrow part (read a row a call), one nearly as wide as the raster and taller than
  // a call's batch (the rest of each row skipped), and the whole raster.
  // A part whose sides lie on the checksums' spans is read straight into place, gaps
  // and all.
  for (const PixelRect part : {PixelRect{290, 240, 10, 10}, PixelRect{20, 10, 250, 200}, PixelRect{64, 5, 192, 30},
                               PixelRect{0, 0, 300, 250}}) {
    const int pitch = part.w + 10;
    std::vector<Uint32> out(std::size_t(pitch) * std::size_t(part.h + 2), 0);
    ASSERT_TRUE(store.loadInto(1, 300, 256, out.data(), pitch, a, &part)) << part.w;
    for (int y = 0; y < part.h + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const bool in = x < part.w && y < part.h;
        const Uint32 want = in ? 0xff000000u | Uint32((part.y + y) << 12 | (part.x + x)) : 0u;
        ASSERT_EQ(out[std::size_t(y * pitch + x)], want) << part.w << " wide, at " << x << "," << y;
      }
    }
  }
}

// Files at a raster's name that still look well formed, or are no files at all: each is
// refused (never drawn, nor its size or opacity believed), said once, and made anew by
// the next save.
TEST_F(RasterStoreTest, AFileThatIsNotWhatItsNameSaysIsMadeAnewAndSaidOnce) {
  struct Files {
    fs::path picture, other, label;  // of pictures 1 and 2, and of label 3
  };
  struct Damage {
    const char* what;
    bool toLabel;  // else to picture 1
    std::function<void(const Files&)> done;
  };
  const std::vector<Damage> damages = {
      {"noise in its pixels", false,
       [](const Files& f) {
         const Uint32 noise[3] = {0x12345678, 0x9abcdef0, 0x0fedcba9};
         overwrite(f.picture, std::streamoff(fs::file_size(f.picture) - sizeof noise), noise, sizeof noise);
       }},
      {"a header of 1x1 and a file of that length", false,
       [](const Files& f) {
         setWord(f.picture, 4, 1);
         setWord(f.picture, 8, 1);
         fs::resize_file(f.picture, rasterFileBytes(1, 1));
       }},
      {"its width and height swapped", false,
       [](const Files& f) {
         setWord(f.picture, 4, 250);
         setWord(f.picture, 8, 300);
       }},
      {"the opaque flag set on a see-through picture", false, [](const Files& f) { setWord(f.picture, 20, 1); }},
      {"a header claiming 16384x16384, and a file of that length", false,
       [](const Files& f) {
         setWord(f.picture, 4, 16384);
         setWord(f.picture, 8, 16384);
         fs::resize_file(f.picture, rasterFileBytes(16384, 16384));  // a file with a hole
       }},
      {"cut short", false, [](const Files& f) { fs::resize_file(f.picture, 1000); }},
      {"a named pipe in its place", false,
       [](const Files& f) {
         fs::remove(f.picture);
         ASSERT_EQ(::mkfifo(f.picture.c_str(), 0600), 0);
       }},
      {"a link to another picture's file", false, [](const Files& f) { linkAt(f.picture, f.other, false); }},
      {"a hard link to another picture's file", false, [](const Files& f) { linkAt(f.picture, f.other, true); }},
      {"a label's file linked to a picture's", true, [](const Files& f) { linkAt(f.label, f.picture, false); }},
      {"a label's file hard linked to a picture's", true, [](const Files& f) { linkAt(f.label, f.picture, true); }},
  };
  SDL_Surface* picture = patterned(300, 250);
  SDL_Surface* other = patterned(300, 240);
  SDL_Surface* label = patterned(120, 30);
  const RasterStore::Kept truth{300, 250, false}, labelTruth{120, 30, false};
  for (std::size_t i = 0; i < damages.size(); ++i) {
    const Damage& d = damages[i];
    SCOPED_TRACE(d.what);
    const fs::path folder = dir / std::to_string(i);
    {
      RasterStore store(folder.string(), &log);
      store.save(1, 300, 256, picture);
      store.save(2, 300, 256, other);
      store.saveLabel(3, label);
    }
    const Files files{named(folder, "0000000000000001-"), named(folder, "0000000000000002-"),
                      named(folder, "0000000000000003.")};
    ASSERT_FALSE(files.picture.empty() || files.other.empty() || files.label.empty());
    d.done(files);
    const fs::path damaged = d.toLabel ? files.label : files.picture;
    std::optional<PipeWatch> watch;
    if (fs::is_fifo(damaged)) watch.emplace(damaged);

    Log said;
    RasterStore later(folder.string(), &said);
    RasterStore::Kept kept;
    std::vector<Uint32> into(300 * 256);
    const PixelRect strip{250, 0, 50, 250};  // a first frame's part of it
    if (d.toLabel) {
      EXPECT_FALSE(later.holdsLabel(3, kept));
      EXPECT_EQ(later.loadLabel(3), nullptr);
      EXPECT_FALSE(later.loadLabelInto(3, into.data(), 120, labelTruth));
      later.saveLabel(3, label);
    } else {
      // Its header may be whole, but then it says the truth.
      if (later.holds(1, 300, 256, kept)) {
        EXPECT_TRUE(kept.w == 300 && kept.h == 250 && !kept.opaque);
      }
      EXPECT_EQ(later.load(1, 300, 256), nullptr);
      EXPECT_FALSE(later.loadInto(1, 300, 256, into.data(), 300, truth));
      EXPECT_FALSE(later.loadInto(1, 300, 256, into.data(), 50, truth, &strip));
      later.save(1, 300, 256, picture);
    }
    EXPECT_FALSE(watch && watch->hung) << "the store waited on the pipe";
    watch.reset();
    ASSERT_EQ(said.lines().size(), 1u);
    EXPECT_NE(said.lines()[0].find(damaged.filename().string()), std::string::npos) << said.lines()[0];

    RasterStore again(folder.string(), &said);
    SDL_Surface* back = d.toLabel ? again.loadLabel(3) : again.load(1, 300, 256);
    ASSERT_NE(back, nullptr) << "not made anew";
    EXPECT_TRUE(samePixels(back, d.toLabel ? label : picture));
    SDL_FreeSurface(back);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(damaged)));
    EXPECT_EQ(said.lines().size(), 1u);
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(other);
  SDL_FreeSurface(label);
}

// Links planted where the store writes, at the temporary name an earlier game wrote to
// and at the file's own name: the raster goes to a file of the store's own, renamed
// over the link, and what the links point at is never touched.
TEST_F(RasterStoreTest, ALinkWhereTheStoreWritesIsNeverWrittenThrough) {
  const fs::path folder = dir / "store", precious = dir / "precious.txt";
  SDL_Surface* raster = patterned(300, 300);
  RasterStore store(folder.string(), &log);
  store.save(5, 300, 300, raster);
  const fs::path file = named(folder, "0000000000000005-");
  ASSERT_FALSE(file.empty());
  fs::remove(file);
  std::ofstream(precious) << "a player's own file";
  fs::create_symlink(precious, file.string() + "." + std::to_string(::getpid()));
  fs::create_symlink(precious, file);
  store.save(5, 300, 300, raster);
  EXPECT_EQ(fs::file_size(precious), std::string("a player's own file").size());
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  SDL_Surface* back = store.load(5, 300, 300);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(samePixels(back, raster));
  SDL_FreeSurface(back);
  SDL_FreeSurface(raster);
  EXPECT_TRUE(log.lines().empty());
}

// A run stopped while it wrote (killed, or its machine turned off) leaves temporary
// files: the next start removes those whose writer is gone or that no one has touched
// for long, and says so once. A live writer's stay, as do files no writer of the store
// names so.
TEST_F(RasterStoreTest, WhatStoppedRunsLeftIsRemovedAtTheNextStart) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string picture = "00000000000000aa-300x300-2.6.3.raw", label = "00000000000000bb.label";
  const std::string me = std::to_string(::getpid()), dead = std::to_string(gone);
  const std::vector<std::string> left = {picture + "." + dead + ".a1B2c3", label + "." + dead + ".Zz9yX8",
                                         picture + "." + dead,  // as an earlier game named them
                                         picture + "." + me + ".old123"};
  const std::vector<std::string> stay = {picture + "." + me + ".new123", picture, label, "notes.raw.txt",
                                         "sketch.raw.12.unlike"};
  fs::create_directories(dir);
  for (const std::string& name : left) std::ofstream(dir / name) << std::string(1000, 'x');
  for (const std::string& name : stay) std::ofstream(dir / name) << std::string(1000, 'x');
  fs::last_write_time(dir / left.back(), fs::file_time_type::clock::now() - std::chrono::hours(2));
  RasterStore store(dir.string(), &log);
  for (const std::string& name : left) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : stay) EXPECT_TRUE(fs::exists(dir / name)) << name;
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("removed 4 files"), std::string::npos) << log.lines()[0];
}

// Files kept by earlier games (before checksums, before opaque pictures were noted,
// before pictures were stretched to fill their size) are
// made anew without a word: nothing is wrong with them but their age.
TEST_F(RasterStoreTest, FilesOfEarlierKindsAreMadeAnewWithoutAWord) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* raster = filled(300, 300, 0xff00ff00);
  store.save(7, 300, 300, raster);
  const fs::path file = fs::directory_iterator(dir)->path();
  const std::vector<std::vector<Uint32>> headers = {
      {0x31525443, 300, 300}, {0x32525443, 300, 300, 1}, {0x33525443, 300, 300, 300, 300, 0, 7, 0}};
  for (const std::vector<Uint32>& header : headers) {
    {
      std::ofstream old(file, std::ios::binary | std::ios::trunc);
      old.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size() * 4));
      const std::vector<Uint32> pixels(300 * 300, 0xff00ff00);
      old.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
    }
    RasterStore::Kept kept;
    EXPECT_FALSE(store.holds(7, 300, 300, kept));
    EXPECT_EQ(store.load(7, 300, 300), nullptr);
    store.save(7, 300, 300, raster);
    EXPECT_TRUE(store.holds(7, 300, 300, kept));
  }
  SDL_FreeSurface(raster);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RasterStoreTest, AFolderThatCannotBeMadeIsReportedOnceAndDrawingGoesOn) {
  const fs::path file = dir / "cache";
  std::ofstream(file.string()) << "a file where the folder should be";
  RasterStore store((file / "pictures").string(), &log);
  SDL_Surface* raster = filled(300, 300, 0xff0000ff);
  store.save(1, 300, 300, raster);
  store.save(2, 300, 300, raster);
  store.saveAll({{3, 300, 300, raster, true}, {4, 300, 300, raster, true}}, 2);
  SDL_FreeSurface(raster);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(store.wants(300, 300));
}

TEST_F(RasterStoreTest, TheRendererDrawsALargePictureFromTheStoreInTheNextRun) {
  RendererSettings settings;
  settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
  settings.pictureStore = dir.string();
  auto draw = [&](const char* shot) {
    std::string error;
    auto renderer = SdlRenderer::offscreen({400, 400}, settings, &log, error);
    ASSERT_TRUE(renderer) << error;
    renderer->begin(Color{0, 0, 0, 1});
    renderer->sprite({"box", 0, 0, 400, 400, 200, 200, 0, false, false, Color{}});
    renderer->end();
    ASSERT_TRUE(renderer->screenshot((dir / shot).string(), error)) << error;
  };
  draw("first.png");
  // A raster kept for the box by another run, green: the next run draws it.
  std::string svg;
  {
    std::ifstream art(CROSSTOWN_SOURCE_DIR "/tests/sdl/assets/box.svg", std::ios::binary);
    svg.assign(std::istreambuf_iterator<char>(art), {});
  }
  ASSERT_FALSE(svg.empty());
  SDL_Surface* green = filled(400, 400, 0xff00ff00);
  RasterStore(dir.string(), &log).save(RasterStore::hash(svg), 400, 400, green);
  SDL_FreeSurface(green);
  draw("second.png");
  // The kept raster painted red behind the store's back: it is not believed, but made
  // anew (white again) and said.
  int kept = 0;
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() != ".raw") continue;
    ++kept;
    const std::vector<Uint32> red(400 * 400, 0xffff0000);
    overwrite(f.path(), std::streamoff(fs::file_size(f.path()) - red.size() * 4), red.data(), red.size() * 4);
  }
  ASSERT_EQ(kept, 1);
  draw("third.png");
  Png first((dir / "first.png").string()), second((dir / "second.png").string()), third((dir / "third.png").string());
  ASSERT_TRUE(first.loaded() && second.loaded() && third.loaded());
  EXPECT_EQ(first.at(200, 200).g, 255);
  EXPECT_EQ(first.at(200, 200).r, 255);  // the box is white
  EXPECT_EQ(second.at(200, 200).r, 0);   // read back from the store, green
  EXPECT_EQ(second.at(200, 200).g, 255);
  EXPECT_EQ(third.at(200, 200).r, 255);  // rasterised anew, white
  EXPECT_EQ(third.at(200, 200).g, 255);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("checksum"), std::string::npos) << log.lines()[0];
}

}  // namespace
}  // namespace ct
