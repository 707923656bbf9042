#include "platform/sdl/raster_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace ct {

namespace {

// "CTR4": pictures stretched to fill the size asked; before, SDL_image kept their proportions.
constexpr std::uint32_t kMagic = 0x34525443;
constexpr std::uint32_t kOlderKinds[] = {0x31525443, 0x32525443, 0x33525443};  // "CTR1", "CTR2", "CTR3"
constexpr std::uint32_t kOpaque = 1;                                // in Header::flags
// A label is as wide as its text; none the game draws comes near this.
constexpr std::uint32_t kLargestLabelSide = 4096;
constexpr int kRowsACall = 256;  // whole rows read by one preadv (the system takes up to 1024)
// Rows of a part read at once into a buffer of their own: a batch the cache still holds
// when they are checked and copied out.
constexpr std::size_t kBatchBytes = std::size_t(64) << 10;

struct Header {
  std::uint32_t magic, w, h, askedW, askedH, flags;
  std::uint64_t key, sum;  // the sum of all before it
};
static_assert(sizeof(Header) == 40);

constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ull;

// A checksum of `count` words from `seed`: a change of any one word changes it, and noise
// leaves its low 32 bits as they were about once in four billion times. Four lanes of
// two pixels at a time, so that a raster is checked about as fast as it is read.
std::uint64_t wordSum(const std::uint32_t* words, std::size_t count, std::uint64_t seed) {
  std::uint64_t lane[4] = {seed, seed ^ kOdd, seed + kOdd, ~seed};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int j = 0; j < 4; ++j) {
      std::uint64_t two;
      std::memcpy(&two, words + i + 2 * std::size_t(j), sizeof two);
      lane[j] = std::rotl((lane[j] ^ two) * kOdd, 29);
    }
  }
  std::uint64_t sum = count;
  for (; i < count; ++i) sum = std::rotl((sum ^ words[i]) * kOdd, 29);
  for (std::uint64_t l : lane) sum = std::rotl((sum ^ l) * kOdd, 29);
  sum ^= sum >> 32;
  sum *= kOdd;
  return sum ^ (sum >> 32);
}

std::uint64_t headerSum(const Header& header) {
  std::uint32_t words[offsetof(Header, sum) / 4];
  std::memcpy(words, &header, sizeof words);
  return wordSum(words, std::size(words), 0);
}

int spanCount(int w) { return (w + KeptRaster::kSpan - 1) / KeptRaster::kSpan; }

// The checksum of one span of one row, seeded by where it lies: rows moved within a
// file, or pixels of another raster, do not match.
std::uint32_t spanSum(const std::uint32_t* pixels, int w, int y, int span, std::uint64_t key) {
  const int count = std::min(KeptRaster::kSpan, w - span * KeptRaster::kSpan);
  return std::uint32_t(wordSum(pixels, std::size_t(count), key ^ (std::uint64_t(y) << 32 | std::uint32_t(span))));
}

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

KeptRaster::KeptRaster(const std::string& file, const RasterOwner& owner) {
  // Without blocking: a pipe at the name would hold the start until something wrote to it.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd_ < 0) {
    if (errno != ENOENT) damaged(errno == ELOOP ? "a link, not a file" : std::string("unreadable: ") + std::strerror(errno));
    return;
  }
  struct stat about {};
  if (::fstat(fd_, &about) != 0 || !S_ISREG(about.st_mode)) {
    damaged("not a file but a folder, a pipe or a device");
    return;
  }
  Header header{};
  const ssize_t got = ::pread(fd_, &header, sizeof header, 0);
  if (got >= 4 && std::find(std::begin(kOlderKinds), std::end(kOlderKinds), header.magic) != std::end(kOlderKinds)) {
    state_ = State::OlderKind;
    return;
  }
  if (got != ssize_t(sizeof header)) {
    damaged("cut short");
    return;
  }
  if (header.magic != kMagic) {
    damaged("not a raster");
    return;
  }
  if (header.sum != headerSum(header)) {
    damaged("its header does not match its checksum");
    return;
  }
  if (header.key != owner.key || header.askedW != std::uint32_t(owner.askedW) ||
      header.askedH != std::uint32_t(owner.askedH)) {
    damaged("it holds another raster than its name says");
    return;
  }
  // Checked before anything is read of its size: a header claiming a huge raster
  // would otherwise cost the memory to hold it. Art of other proportions than asked is
  // rasterised smaller along one side and, rounded, up to a pixel larger along the other.
  const bool label = owner.askedW == 0;
  const std::uint32_t mostW = label ? kLargestLabelSide : std::uint32_t(owner.askedW) + 1;
  const std::uint32_t mostH = label ? kLargestLabelSide : std::uint32_t(owner.askedH) + 1;
  if (header.w == 0 || header.h == 0 || header.w > mostW || header.h > mostH) {
    damaged("its raster is " + std::to_string(header.w) + "x" + std::to_string(header.h) + ", larger than asked");
    return;
  }
  const std::uintmax_t bytes = rasterFileBytes(int(header.w), int(header.h));
  if (std::uintmax_t(about.st_size) != bytes) {
    damaged(std::uintmax_t(about.st_size) < bytes ? "cut short" : "longer than its raster");
    return;
  }
  state_ = State::Whole;
  w_ = header.w;
  h_ = header.h;
  opaque_ = (header.flags & kOpaque) != 0;
  key_ = header.key;
}

KeptRaster::~KeptRaster() {
  if (fd_ >= 0) ::close(fd_);
}

bool KeptRaster::damaged(std::string why) {
  state_ = State::Damaged;
  trouble_ = std::move(why);
  return false;
}

bool KeptRaster::read(const PixelRect& wanted, std::uint32_t* to, int pitch) {
  if (state_ != State::Whole) return false;
  const int w = int(w_), h = int(h_);
  const PixelRect part = wanted.clipped(w, h);
  if (part.empty()) return true;
  // Whole spans are read, as their checksums cover them: straight into place when the
  // part's sides lie on spans' (a whole raster's do), else through a buffer.
  const int first = part.x / kSpan, last = (part.x + part.w - 1) / kSpan;
  const int left = first * kSpan, right = std::min(w, (last + 1) * kSpan);
  const bool inPlace = left == part.x && right == part.x + part.w;
  // The table holds a span's checksums row after row: those read lie in one run.
  std::vector<std::uint32_t> sums(std::size_t(last - first) * std::size_t(h) + std::size_t(part.h));
  const off_t sumsAt = off_t(sizeof(Header)) + (off_t(first) * h + part.y) * 4;
  if (::pread(fd_, sums.data(), sums.size() * 4, sumsAt) != ssize_t(sums.size() * 4)) return damaged("cut short");
  // Rows lie one after another in the file and are read a batch a call. So are the
  // rows of a part nearly as wide as its raster (the rest of each row read into a scrap
  // buffer, over and over: a call costs more than the bytes); those of a narrow one, a
  // call each.
  const std::size_t bytes = std::size_t(right - left) * 4;
  const std::size_t gap = std::size_t(w - (right - left)) * 4;
  const bool batched = gap <= bytes;
  int batch = !batched ? 1 : gap == 0 ? kRowsACall : kRowsACall / 2;
  if (!inPlace) batch = std::clamp(int(kBatchBytes / bytes), 1, batch);
  std::vector<std::uint32_t> buffer(inPlace ? 0 : std::size_t(batch) * std::size_t(right - left));
  std::vector<unsigned char> scrap(batched ? gap : 0);
  const off_t pixelsAt = off_t(sizeof(Header)) + off_t(spanCount(w)) * h * 4;
  for (int y = part.y; y < part.y + part.h; y += batch) {
    const int count = std::min(batch, part.y + part.h - y);
    auto row = [&](int i) {
      return inPlace ? to + std::ptrdiff_t(y - part.y + i) * pitch : buffer.data() + std::ptrdiff_t(i) * (right - left);
    };
    iovec into[kRowsACall];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && gap > 0) into[n++] = {scrap.data(), gap};
      into[n++] = {row(i), bytes};
    }
    const off_t at = pixelsAt + (off_t(y) * w + left) * 4;
    if (::preadv(fd_, into, n, at) != ssize_t(bytes * std::size_t(count) + gap * std::size_t(count - 1))) {
      return damaged("cut short");
    }
    for (int i = 0; i < count; ++i) {
      const std::uint32_t* pixels = row(i);
      for (int s = first; s <= last; ++s) {
        const std::uint32_t kept = sums[std::size_t(s - first) * std::size_t(h) + std::size_t(y + i - part.y)];
        if (spanSum(pixels + (s * kSpan - left), w, y + i, s, key_) != kept) {
          return damaged("its pixels do not match their checksums");
        }
      }
      if (!inPlace) std::copy_n(pixels + (part.x - left), part.w, to + std::ptrdiff_t(y - part.y + i) * pitch);
    }
  }
  return true;
}

std::uintmax_t rasterFileBytes(int w, int h) {
  return sizeof(Header) + std::uintmax_t(h) * (std::uintmax_t(spanCount(w)) + std::uintmax_t(w)) * 4;
}

std::string writeRasterFile(const std::string& file, const RasterOwner& owner, const SDL_Surface* argb, bool opaque) {
  // A rendered label's rows may lie further apart than its width.
  assert(argb->format->format == SDL_PIXELFORMAT_ARGB8888 && argb->pitch % 4 == 0);
  const int w = argb->w, h = argb->h, spans = spanCount(w);
  Header header{kMagic, std::uint32_t(w), std::uint32_t(h), std::uint32_t(owner.askedW), std::uint32_t(owner.askedH),
                opaque ? kOpaque : 0, owner.key, 0};
  header.sum = headerSum(header);
  std::vector<std::uint32_t> sums(std::size_t(spans) * std::size_t(h));
  std::vector<iovec> parts{{&header, sizeof header}, {sums.data(), sums.size() * 4}};
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
    for (int s = 0; s < spans; ++s) sums[std::size_t(s) * std::size_t(h) + std::size_t(y)] = spanSum(row + s * KeptRaster::kSpan, w, y, s, owner.key);
    parts.push_back({row, std::size_t(w) * 4});
  }
  // A name no one else holds (O_EXCL: a link planted there is never written through),
  // with the writer's pid in it, so that a later start knows what a stopped run left.
  std::string temporary = file + "." + std::to_string(::getpid()) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return "cannot write " + temporary + ": " + std::strerror(errno);
  const bool written = writeAll(fd, parts.data(), int(parts.size()));
  const int why = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int said = written ? errno : why;
    ::unlink(temporary.c_str());
    return "cannot write " + temporary + ": " + std::strerror(said);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int said = errno;
    ::unlink(temporary.c_str());
    return "cannot keep " + file + ": " + std::strerror(said);
  }
  return {};
}

long writerOf(std::string_view name) {
  for (std::string_view kind : {".raw.", ".label."}) {
    const std::size_t at = name.rfind(kind);
    if (at == std::string_view::npos) continue;
    // "NAME.PID.XXXXXX", or "NAME.PID" as an earlier game named them.
    std::string_view rest = name.substr(at + kind.size());
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos && rest.size() - dot - 1 != 6) return 0;
    const std::string_view digits = rest.substr(0, dot);
    long pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
  }
  return 0;
}

}  // namespace ct
