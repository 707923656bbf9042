// A screenshot file decodes to exactly the frame's pixels, its chunks are whole, and a
// screenshot that cannot be written says why and leaves nothing behind.

#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "tests/sdl/png_reader.h"
#include "tests/temp_folder.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

const std::string kArt = CROSSTOWN_SOURCE_DIR "/assets/";

struct Surface {
  explicit Surface(SDL_Surface* s) : s(s) {}
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  SDL_Surface* s;
};

// A frame of the game's own pictures over a noisy ground: every byte of every pixel
// drawn at random first, the unused or alpha byte too, so that steep differences between
// neighbours wrap around and a stray top byte would show.
Surface frame(int w, int h, Uint32 format) {
  Surface f(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  std::mt19937 noise(std::uint32_t(w * 7919 + h));
  for (int y = 0; y < h; ++y) {
    auto row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(f.s->pixels) + y * f.s->pitch);
    for (int x = 0; x < w; ++x) row[x] = Uint32(noise());
  }
  int x = 0;
  for (const char* picture : {"street/buildings_a.svg", "people/man/torso.svg", "street/lamp.svg", "fx/blood1.svg"}) {
    Surface art(IMG_Load((kArt + picture).c_str()));
    if (!art.s) {
      ADD_FAILURE() << picture << ": " << IMG_GetError();
      continue;
    }
    SDL_Rect at{x, h / 4, art.s->w, art.s->h};
    SDL_BlitSurface(art.s, nullptr, f.s, &at);
    x += w / 4;
  }
  return Surface(SDL_ConvertSurfaceFormat(f.s, format, 0));
}

struct Chunk {
  std::string type;
  std::vector<unsigned char> data;
  bool crcHolds;
};

std::uint32_t bigEndian(const unsigned char* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// The file's chunks in order, each with whether its CRC holds; empty when the file does
// not start as a PNG or a chunk runs past its end.
std::vector<Chunk> chunks(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return {};
  std::vector<Chunk> found;
  for (std::size_t at = 8; at < file.size();) {
    if (file.size() - at < 12) return {};
    std::size_t size = bigEndian(&file[at]);
    if (file.size() - at - 12 < size) return {};
    const unsigned char* typed = &file[at + 4];
    std::uint32_t crc = std::uint32_t(crc32(0, typed, uInt(4 + size)));
    found.push_back({std::string(typed, typed + 4), {typed + 4, typed + 4 + size}, crc == bigEndian(typed + 4 + size)});
    at += 12 + size;
  }
  return found;
}

TEST(PngFile, DecodesToTheFramesPixelsExactly) {
  struct Case {
    const char* what;
    int w, h;
    Uint32 format;
  } cases[] = {
      {"a single pixel", 1, 1, SDL_PIXELFORMAT_RGB888},
      {"an odd strip", 333, 77, SDL_PIXELFORMAT_RGB888},
      {"a screen, in several IDAT chunks", 1280, 720, SDL_PIXELFORMAT_RGB888},
      {"three bytes a pixel, rows padded", 333, 77, SDL_PIXELFORMAT_RGB24},
      {"with alpha, which is dropped", 97, 61, SDL_PIXELFORMAT_ARGB8888},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface f = frame(c.w, c.h, c.format);
    ASSERT_TRUE(f.s) << SDL_GetError();
    std::string path = folder / (std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    std::string error;
    ASSERT_TRUE(savePng(f.s, path, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));

    std::vector<Chunk> found = chunks(path);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found.front().type, "IHDR");
    EXPECT_EQ(found.back().type, "IEND");
    for (const Chunk& k : found) EXPECT_TRUE(k.crcHolds) << k.type;
    const std::vector<unsigned char>& header = found.front().data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian(&header[0]), std::uint32_t(c.w));
    EXPECT_EQ(bigEndian(&header[4]), std::uint32_t(c.h));
    EXPECT_EQ(header[8], 8);  // bits a channel
    EXPECT_EQ(header[9], 2);  // RGB

    Png read(path);
    ASSERT_TRUE(read.loaded()) << IMG_GetError();
    ASSERT_EQ(read.w(), c.w);
    ASSERT_EQ(read.h(), c.h);
    Surface rgb(SDL_ConvertSurfaceFormat(f.s, SDL_PIXELFORMAT_RGB888, 0));
    int differ = 0;
    for (int y = 0; y < c.h; ++y) {
      auto row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb.s->pixels) + y * rgb.s->pitch);
      for (int x = 0; x < c.w; ++x) {
        Rgb p = read.at(x, y);
        Uint32 q = row[x];
        differ += p.r != int(q >> 16 & 0xff) || p.g != int(q >> 8 & 0xff) || p.b != int(q & 0xff);
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// Nothing half-written is left: not in a folder that does not exist, nor beside a
// folder standing where the file should go, whose name the half-written file took.
TEST(PngFile, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  Surface f = frame(40, 30, SDL_PIXELFORMAT_RGB888);
  test::TempFolder folder;
  const fs::path dir = folder.path();
  fs::create_directories(dir / "shot.png" / "inside");
  for (fs::path path : {dir / "no" / "such" / "folder" / "shot.png", dir / "shot.png"}) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(savePng(f.s, path.string(), error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_directory(dir / "shot.png" / "inside"));
  EXPECT_FALSE(fs::exists(dir / "shot.png.part"));
}

// A link stays a link, its file written; a pipe stays a pipe, the picture sent through
// it (as to /dev/null or another program): neither is replaced by a file.
TEST(PngFile, ALinkOrAPipeIsWrittenThroughNotReplaced) {
  Surface f = frame(40, 30, SDL_PIXELFORMAT_RGB888);
  test::TempFolder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "target.png") << "old";
  fs::create_symlink(dir / "target.png", dir / "link.png");
  std::string error;
  ASSERT_TRUE(savePng(f.s, (dir / "link.png").string(), error)) << error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.png")));
  EXPECT_TRUE(Png((dir / "target.png").string()).loaded());

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The reader waits for a writer that a replaced pipe never gets: it is left behind.
  std::promise<std::string> sent;
  std::future<std::string> received = sent.get_future();
  std::thread([pipe = dir / "pipe", out = std::move(sent)]() mutable {
    std::ifstream in(pipe, std::ios::binary);
    out.set_value(std::string(std::istreambuf_iterator<char>(in), {}));
  }).detach();
  const bool saved = savePng(f.s, (dir / "pipe").string(), error);
  EXPECT_TRUE(saved) << error;
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  ASSERT_EQ(received.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(received.get().substr(0, 4), "\x89PNG");
  EXPECT_FALSE(fs::exists(dir / "pipe.part"));
}

}  // namespace
}  // namespace ct
