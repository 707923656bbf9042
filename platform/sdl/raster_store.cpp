#include "platform/sdl/raster_store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_report.h"

namespace fs = std::filesystem;

namespace ct {

namespace {

// A temporary file untouched this long was left by a stopped run, whatever its pid says
// (pids are used again, and another machine's may share the folder).
constexpr auto kStaleTemporary = std::chrono::hours(1);

bool alive(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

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

RasterStore::RasterStore(std::string dir, Log* log, const char* madeAnew)
    : dir_(std::move(dir)), log_(log), madeAnew_(madeAnew) {
  removeLeftovers();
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

bool RasterStore::holds(std::uint64_t svgHash, int w, int h, Kept& kept) {
  return wants(w, h) && holdsFile(path(svgHash, w, h), {svgHash, w, h}, kept);
}

bool RasterStore::holdsLabel(std::uint64_t key, Kept& kept) {
  return !dir_.empty() && !failed_ && holdsFile(labelPath(key), {key}, kept);
}

bool RasterStore::holdsFile(const std::string& file, const RasterOwner& owner, Kept& kept) {
  const KeptRaster raster(file, owner);
  if (!whole(file, raster)) return false;
  kept = {raster.w(), raster.h(), raster.opaque()};
  return true;
}

// Named by its key alone, which holds the SDL_ttf the game was built against.
std::string RasterStore::labelPath(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.label", static_cast<unsigned long long>(key));
  return dir_ + name;
}

SDL_Surface* RasterStore::load(std::uint64_t svgHash, int w, int h) {
  return wants(w, h) ? loadFile(path(svgHash, w, h), {svgHash, w, h}) : nullptr;
}

SDL_Surface* RasterStore::loadLabel(std::uint64_t key) {
  return dir_.empty() || failed_ ? nullptr : loadFile(labelPath(key), {key});
}

SDL_Surface* RasterStore::loadFile(const std::string& file, const RasterOwner& owner) {
  KeptRaster raster(file, owner);
  if (!whole(file, raster)) return nullptr;
  const std::size_t count = std::size_t(raster.w()) * std::size_t(raster.h());
  if (pixels_.size() < count) pixels_.resize(count);
  const bool read = raster.read({0, 0, raster.w(), raster.h()}, pixels_.data(), raster.w());
  if (!whole(file, raster) || !read) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), raster.w(), raster.h(), 32, raster.w() * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

bool RasterStore::loadInto(std::uint64_t svgHash, int w, int h, std::uint32_t* pixels, int pitch, const Kept& kept,
                           const PixelRect* part) {
  return wants(w, h) && loadFileInto(path(svgHash, w, h), {svgHash, w, h}, pixels, pitch, kept, part);
}

bool RasterStore::loadLabelInto(std::uint64_t key, std::uint32_t* pixels, int pitch, const Kept& kept) {
  return !dir_.empty() && !failed_ && loadFileInto(labelPath(key), {key}, pixels, pitch, kept, nullptr);
}

// Straight into place, so a part read for a first frame costs what it holds.
bool RasterStore::loadFileInto(const std::string& file, const RasterOwner& owner, std::uint32_t* pixels, int pitch,
                               const Kept& kept, const PixelRect* part) {
  KeptRaster raster(file, owner);
  if (!whole(file, raster)) return false;
  // Replaced since it was looked at: what was planned from it no longer holds.
  if (raster.w() != kept.w || raster.h() != kept.h || raster.opaque() != kept.opaque) return false;
  const bool read = raster.read(part ? *part : PixelRect{0, 0, kept.w, kept.h}, pixels, pitch);
  return whole(file, raster) && read;
}

// A damaged file goes at once, whatever it is (a link goes, not what it points at): it
// can neither be read again nor, if it claims a huge raster, make the folder seem full.
// The raster is made anew in its place, and a run that ends before keeping it leaves
// nothing for the next to find damaged again.
bool RasterStore::whole(const std::string& file, const KeptRaster& raster) {
  if (raster.state() != KeptRaster::State::Damaged) return raster.state() == KeptRaster::State::Whole;
  ::unlink(file.c_str());
  if (std::find(said_.begin(), said_.end(), file) == said_.end()) {
    said_.push_back(file);
    report(log_, file + ": " + raster.trouble() + "; made anew");
  }
  return false;
}

void RasterStore::save(std::uint64_t svgHash, int w, int h, SDL_Surface* surface) {
  if (wants(w, h)) saveFile(path(svgHash, w, h), {svgHash, w, h}, surface);
}

void RasterStore::saveLabel(std::uint64_t key, SDL_Surface* surface) {
  if (!dir_.empty() && !failed_) saveFile(labelPath(key), {key}, surface);
}

bool RasterStore::ready() {
  std::error_code ec;
  if (!dirReady_ && !fs::create_directories(dir_, ec) && ec) {
    fail("cannot make " + dir_ + ": " + ec.message());
    return false;
  }
  dirReady_ = true;
  return true;
}

void RasterStore::saveFile(const std::string& file, const RasterOwner& owner, SDL_Surface* surface) {
  if (!ready()) return;
  const bool opaque =
      allOpaque(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h);
  const std::string trouble = writeRasterFile(file, owner, surface, opaque);
  if (!trouble.empty()) return fail(trouble);
  makeRoom(rasterFileBytes(surface->w, surface->h));
}

void RasterStore::saveAll(const std::vector<ToSave>& rasters, std::size_t threads) {
  std::vector<const ToSave*> wanted;
  for (const ToSave& r : rasters) {
    if (wants(r.w, r.h)) wanted.push_back(&r);
  }
  if (wanted.empty() || !ready()) return;
  auto bytes = [](const ToSave* r) { return rasterFileBytes(r->surface->w, r->surface->h); };
  // The largest first, so that the last file written is a small one.
  std::stable_sort(wanted.begin(), wanted.end(), [&](const ToSave* a, const ToSave* b) { return bytes(a) > bytes(b); });
  std::vector<std::string> trouble(wanted.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < wanted.size(); i = next++) {
      const ToSave& r = *wanted[i];
      trouble[i] = writeRasterFile(path(r.svgHash, r.w, r.h), {r.svgHash, r.w, r.h}, r.surface, r.opaque);
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::min(threads, wanted.size()); ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  std::uintmax_t written = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (!trouble[i].empty()) return fail(trouble[i]);
    written += bytes(wanted[i]);
  }
  makeRoom(written);
}

// What stopped runs left: temporary files whose writer is gone, or that no writer has
// touched for long. Said once, with what they held.
void RasterStore::removeLeftovers() {
  if (dir_.empty()) return;
  int removed = 0;
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const long pid = writerOf(it->path().filename().native());
    struct stat about {};
    if (pid == 0 || ::lstat(it->path().c_str(), &about) != 0) continue;
    const auto untouched = std::chrono::seconds(std::time(nullptr) - about.st_mtime);
    if (alive(pid) && untouched < kStaleTemporary) continue;
    if (::unlink(it->path().c_str()) != 0) continue;
    ++removed;
    if (S_ISREG(about.st_mode)) bytes += std::uintmax_t(about.st_size);
  }
  if (removed == 0) return;
  char said[160];
  std::snprintf(said, sizeof said, "removed %d files (%.1f MB) that stopped runs left half written in ", removed,
                double(bytes) / (1 << 20));
  report(log_, said + dir_);
}

// The oldest files go until the folder holds three quarters of its limit. The folder is
// looked through at a run's first file and then whenever what this run wrote since could
// have taken it past its limit: a first start writes some thirty files at once. Files
// being written are no part of it.
void RasterStore::makeRoom(std::uintmax_t written) {
  if (unchecked_ > written) {
    unchecked_ -= written;
    return;
  }
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  std::uintmax_t total = 0;
  for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!fs::is_regular_file(it->symlink_status(ec)) || writerOf(it->path().filename().native()) != 0) continue;
    total += it->file_size(ec);
    files.emplace_back(it->last_write_time(ec), it->path());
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
