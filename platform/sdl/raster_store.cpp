#include "platform/sdl/raster_store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_report.h"

namespace fs = std::filesystem;

namespace ct {

namespace {

constexpr Uint32 kMagic = 0x32525443;  // "CTR2"; files of the first kind read as not kept
constexpr Uint32 kOpaque = 1;          // in Header::flags
constexpr int kRowsACall = 256;        // whole rows read by one preadv (the system takes up to 1024)

struct Header {
  Uint32 magic, w, h, flags;
};

// A raster file's header, if the file is whole: a file cut short reads as not kept.
bool readHeader(int fd, Header& header) {
  struct stat about {};
  if (::pread(fd, &header, sizeof header, 0) != ssize_t(sizeof header) || header.magic != kMagic || header.w == 0 ||
      header.h == 0 || header.w > 16384 || header.h > 16384 || ::fstat(fd, &about) != 0) {
    return false;
  }
  return std::uintmax_t(about.st_size) == sizeof header + std::uintmax_t(header.w) * header.h * 4;
}

}  // namespace

bool allOpaque(const std::uint32_t* pixels, int pitch, int w, int h) {
  // A sky or a wall covers every pixel; most pictures show through at their corners
  // already, so the look ends early.
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + std::ptrdiff_t(y) * pitch;
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0xff) return false;
    }
  }
  return true;
}

std::string RasterStore::defaultDir() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
    return std::string(cache) + "/crosstown/pictures";
  }
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.cache/crosstown/pictures" : std::string();
}

std::uint64_t RasterStore::hash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Named by the SDL_image the game was built against, not the one it would load: a start
// that finds all its pictures here never loads the library.
std::string RasterStore::path(std::uint64_t svgHash, int w, int h) const {
  char name[96];
  std::snprintf(name, sizeof name, "/%016llx-%dx%d-%d.%d.%d.raw", static_cast<unsigned long long>(svgHash), w, h,
                SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL);
  return dir_ + name;
}

bool RasterStore::holds(std::uint64_t svgHash, int w, int h, Kept& kept) const {
  return wants(w, h) && holdsFile(path(svgHash, w, h), kept);
}

bool RasterStore::holdsLabel(std::uint64_t key, Kept& kept) const {
  return !dir_.empty() && !failed_ && holdsFile(labelPath(key), kept);
}

bool RasterStore::holdsFile(const std::string& file, Kept& kept) const {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Header header{};
  const bool whole = readHeader(fd, header);
  ::close(fd);
  if (whole) kept = {int(header.w), int(header.h), (header.flags & kOpaque) != 0};
  return whole;
}

// Named by its key alone, which holds the SDL_ttf the game was built against.
std::string RasterStore::labelPath(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.label", static_cast<unsigned long long>(key));
  return dir_ + name;
}

SDL_Surface* RasterStore::load(std::uint64_t svgHash, int w, int h) { return loadFile(path(svgHash, w, h)); }

SDL_Surface* RasterStore::loadLabel(std::uint64_t key) {
  return dir_.empty() || failed_ ? nullptr : loadFile(labelPath(key));
}

SDL_Surface* RasterStore::loadFile(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;  // not kept yet: no news
  Header header{};
  SDL_Surface* surface = nullptr;
  // A short or damaged file reads as not kept; the next save replaces it.
  if (readHeader(fd, header)) {
    const std::size_t count = std::size_t(header.w) * header.h;
    if (pixels_.size() < count) pixels_.resize(count);
    if (::pread(fd, pixels_.data(), count * 4, sizeof header) == ssize_t(count * 4)) {
      surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), int(header.w), int(header.h), 32,
                                                   int(header.w) * 4, SDL_PIXELFORMAT_ARGB8888);
    }
  }
  ::close(fd);
  return surface;
}

bool RasterStore::loadInto(std::uint64_t svgHash, int w, int h, std::uint32_t* pixels, int pitch, const Kept& kept,
                           const PixelRect* part) {
  return loadFileInto(path(svgHash, w, h), pixels, pitch, kept, part);
}

bool RasterStore::loadLabelInto(std::uint64_t key, std::uint32_t* pixels, int pitch, const Kept& kept) {
  return !dir_.empty() && !failed_ && loadFileInto(labelPath(key), pixels, pitch, kept, nullptr);
}

bool RasterStore::loadFileInto(const std::string& file, std::uint32_t* pixels, int pitch, const Kept& kept,
                               const PixelRect* part) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Header header{};
  bool read = readHeader(fd, header) && header.w == Uint32(kept.w) && header.h == Uint32(kept.h);
  const PixelRect rows = part ? part->clipped(kept.w, kept.h) : PixelRect{0, 0, kept.w, kept.h};
  // Straight into place, so a part read for a first frame costs what it holds. Whole rows
  // lie one after another in the file and are read a batch a call. So are the rows of a
  // part nearly as wide as its raster (the rest of each row read into a scrap buffer,
  // over and over: a call costs more than the bytes); those of a narrow one, a call each.
  const std::size_t bytes = std::size_t(std::max(rows.w, 0)) * 4;
  const std::size_t gap = std::size_t(kept.w - std::max(rows.w, 0)) * 4;
  const bool batched = gap <= bytes;
  std::vector<unsigned char> scrap(batched ? gap : 0);
  const int batch = !batched ? 1 : gap == 0 ? kRowsACall : kRowsACall / 2;
  for (int y = rows.y; read && y < rows.y + rows.h; y += batch) {
    const int count = std::min(batch, rows.y + rows.h - y);
    iovec into[kRowsACall];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && gap > 0) into[n++] = {scrap.data(), gap};
      into[n++] = {pixels + std::ptrdiff_t(y - rows.y + i) * pitch, bytes};
    }
    const off_t at = off_t(sizeof header) + (off_t(y) * kept.w + rows.x) * 4;
    read = ::preadv(fd, into, n, at) == ssize_t(bytes * std::size_t(count) + gap * std::size_t(count - 1));
  }
  ::close(fd);
  return read;
}

void RasterStore::save(std::uint64_t svgHash, int w, int h, SDL_Surface* surface) {
  if (wants(w, h)) saveFile(path(svgHash, w, h), surface);
}

void RasterStore::saveLabel(std::uint64_t key, SDL_Surface* surface) {
  if (!dir_.empty() && !failed_) saveFile(labelPath(key), surface);
}

namespace {

// Every byte of the buffers to `fd`, as few calls as the system takes (a call costs more
// than the bytes it writes: a screen-sized picture row by row took some 600).
bool writeAll(int fd, iovec* parts, int count) {
  while (count > 0) {
    const int batch = std::min(count, kRowsACall * 2);
    const ssize_t wrote = ::writev(fd, parts, batch);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    // Past what was written: whole buffers, then part of the next one.
    std::size_t left = std::size_t(wrote);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
  return true;
}

}  // namespace

bool RasterStore::ready() {
  std::error_code ec;
  if (!dirReady_ && !fs::create_directories(dir_, ec) && ec) {
    fail("cannot make " + dir_ + ": " + ec.message());
    return false;
  }
  dirReady_ = true;
  return true;
}

void RasterStore::saveFile(const std::string& final, SDL_Surface* surface) {
  if (!ready()) return;
  const bool opaque =
      allOpaque(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h);
  const std::string trouble = writeFile(final, surface, opaque);
  if (!trouble.empty()) return fail(trouble);
  makeRoom(fileBytes(surface));
}

void RasterStore::saveAll(const std::vector<ToSave>& rasters, std::size_t threads) {
  std::vector<const ToSave*> wanted;
  for (const ToSave& r : rasters) {
    if (wants(r.w, r.h)) wanted.push_back(&r);
  }
  if (wanted.empty() || !ready()) return;
  // The largest first, so that the last file written is a small one.
  std::stable_sort(wanted.begin(), wanted.end(), [](const ToSave* a, const ToSave* b) {
    return fileBytes(a->surface) > fileBytes(b->surface);
  });
  std::vector<std::string> trouble(wanted.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < wanted.size(); i = next++) {
      const ToSave& r = *wanted[i];
      trouble[i] = writeFile(path(r.svgHash, r.w, r.h), r.surface, r.opaque);
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::min(threads, wanted.size()); ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  std::uintmax_t written = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (!trouble[i].empty()) return fail(trouble[i]);
    written += fileBytes(wanted[i]->surface);
  }
  makeRoom(written);
}

std::uintmax_t RasterStore::fileBytes(const SDL_Surface* surface) {
  return sizeof(Header) + std::uintmax_t(surface->w) * std::uintmax_t(surface->h) * 4;
}

// Writes the file whole beside itself and renames it into place; what went wrong, or
// nothing. Touches nothing of the store's own, so files may be written side by side.
std::string RasterStore::writeFile(const std::string& final, const SDL_Surface* argb, bool opaque) {
  // A rendered label's rows may lie further apart than its width.
  assert(argb->format->format == SDL_PIXELFORMAT_ARGB8888 && argb->pitch % 4 == 0);
  const std::string temporary = final + "." + std::to_string(getpid());
  Header header{kMagic, Uint32(argb->w), Uint32(argb->h), opaque ? kOpaque : 0};
  std::vector<iovec> parts{{&header, sizeof header}};
  for (int y = 0; y < argb->h; ++y) {
    parts.push_back({static_cast<Uint8*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch, std::size_t(argb->w) * 4});
  }
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const bool written = fd >= 0 && writeAll(fd, parts.data(), int(parts.size()));
  const int why = errno;
  const bool closed = fd >= 0 && ::close(fd) == 0;
  std::error_code ec;
  if (!written || !closed) {
    if (fd >= 0) fs::remove(temporary, ec);
    return "cannot write " + temporary + ": " + std::strerror(written ? errno : why);
  }
  fs::rename(temporary, final, ec);
  return ec ? "cannot keep " + final + ": " + ec.message() : std::string();
}

// The oldest files go until the folder holds three quarters of its limit. The folder is
// looked through at a run's first file and then whenever what this run wrote since could
// have taken it past its limit: a first start writes some thirty files at once.
void RasterStore::makeRoom(std::uintmax_t written) {
  if (unchecked_ > written) {
    unchecked_ -= written;
    return;
  }
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  std::uintmax_t total = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
    if (!e.is_regular_file(ec)) continue;
    total += e.file_size(ec);
    files.emplace_back(e.last_write_time(ec), e.path());
  }
  if (total > kMaxBytes) {
    std::sort(files.begin(), files.end());
    for (const auto& [time, file] : files) {
      if (total <= kMaxBytes / 4 * 3) break;
      std::uintmax_t size = fs::file_size(file, ec);
      if (fs::remove(file, ec)) total -= size;
    }
  }
  unchecked_ = total < kMaxBytes ? kMaxBytes - total : 0;
}

void RasterStore::fail(const std::string& what) {
  failed_ = true;
  report(log_, what + "; " + madeAnew_ + " anew in every run");
}

}  // namespace ct
