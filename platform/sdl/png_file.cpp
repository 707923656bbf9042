// Writing a frame as a PNG file: the signature, the header, the pixels deflated in a few
// bands side by side and joined into IDAT chunks, the end.

#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Compressed bytes an IDAT chunk holds at most: a menu's frame fits in one.
constexpr std::size_t kChunkBytes = 1 << 17;
// The filter every row is written with: each byte less the one above it.
constexpr unsigned char kFilterUp = 2;

void putBigEndian(std::uint32_t v, unsigned char* at) {
  at[0] = (unsigned char)(v >> 24);
  at[1] = (unsigned char)(v >> 16);
  at[2] = (unsigned char)(v >> 8);
  at[3] = (unsigned char)v;
}

// The file being written: chunks, each with its length and CRC. The first failure is
// kept, with the system's words for it, and nothing more is written after it.
class ChunkWriter {
 public:
  explicit ChunkWriter(std::FILE* file) : file_(file) {}

  void bytes(const void* data, std::size_t size) {
    if (failed() || size == 0) return;
    if (std::fwrite(data, 1, size, file_) != size) fail(std::strerror(errno));
  }

  void chunk(const char* type, const unsigned char* data, std::size_t size) {
    unsigned char head[8], crc[4];
    putBigEndian(std::uint32_t(size), head);
    std::memcpy(head + 4, type, 4);
    uLong sum = crc32(0, head + 4, 4);
    if (size > 0) sum = crc32(sum, data, uInt(size));  // zlib's crc32 of no buffer is its start value
    putBigEndian(std::uint32_t(sum), crc);
    bytes(head, sizeof head);
    bytes(data, size);
    bytes(crc, sizeof crc);
  }

  void fail(std::string why) {
    if (!failed()) why_ = std::move(why);
  }
  bool failed() const { return !why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  std::FILE* file_;
  std::string why_;
};

// One row as the file holds it: its filter's byte, then each pixel's red, green and blue
// less those of the pixel above (above the first row, black). The pixels are RGB888, one
// 32-bit word each; the differences are taken modulo 256, so the word's unused top byte
// never reaches a channel.
void filterRow(const Uint32* row, const Uint32* above, int w, unsigned char* out) {
  *out++ = kFilterUp;
  for (int x = 0; x < w; ++x, out += 3) {
    Uint32 p = row[x], q = above ? above[x] : 0;
    out[0] = (unsigned char)((p >> 16) - (q >> 16));
    out[1] = (unsigned char)((p >> 8) - (q >> 8));
    out[2] = (unsigned char)(p - q);
  }
}

const Uint32* pixelRow(const SDL_Surface& s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}

// A horizontal band of the rows, filtered and deflated on its own: a raw deflate stream
// (no zlib header or trailer) that ends on a byte with a full flush, or finishes the
// whole stream when the band is the last. Its rows' checksum is kept for the trailer.
struct Band {
  int firstRow = 0, endRow = 0;
  bool last = false;
  std::unique_ptr<unsigned char[]> deflated;
  std::size_t size = 0;
  uLong adler = 0;
  uLong rawBytes = 0;
  bool done = false;
};

void deflateBand(const SDL_Surface& s, Band& band) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  std::vector<unsigned char> row(1 + 3 * std::size_t(s.w));
  band.rawBytes = uLong(row.size()) * uLong(band.endRow - band.firstRow);
  // The bound holds a whole band in one go; the full flush's empty block comes on top.
  std::size_t room = deflateBound(&z, band.rawBytes) + 16;
  band.deflated.reset(new unsigned char[room]);
  z.next_out = band.deflated.get();
  z.avail_out = uInt(room);
  band.adler = adler32(0, nullptr, 0);
  int result = Z_OK;
  for (int y = band.firstRow; y < band.endRow && result == Z_OK; ++y) {
    filterRow(pixelRow(s, y), y > 0 ? pixelRow(s, y - 1) : nullptr, s.w, row.data());
    band.adler = adler32(band.adler, row.data(), uInt(row.size()));
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    int flush = y + 1 < band.endRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_FULL_FLUSH;
    result = deflate(&z, flush);
  }
  band.size = room - z.avail_out;
  band.done = z.avail_in == 0 && (band.last ? result == Z_STREAM_END : result == Z_OK && z.avail_out > 0);
  deflateEnd(&z);
}

// How many bands a frame of `rows` is deflated in: up to sixteen, one a core, each of at
// least kRowsABand rows (fewer would not pay for their thread). One without threads.
int bandCount(int rows) {
  constexpr int kRowsABand = 45;
#ifdef CROSSTOWN_NO_THREADS
  const int cores = 1;
#else
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
#endif
  return std::clamp(rows / kRowsABand, 1, std::min(cores, 16));
}

// The rows in a few horizontal bands deflated side by side (BM_Screenshot, a battle
// frame: 6.6 ms in fifteen bands against 9.6 ms in eight; the file as large), then joined
// into one zlib stream: its header, the bands in order, the checksum of all the rows.
void writePixels(const SDL_Surface& s, ChunkWriter& out) {
  const int count = bandCount(s.h);
  std::vector<Band> bands(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    bands[std::size_t(i)].firstRow = s.h * i / count;
    bands[std::size_t(i)].endRow = s.h * (i + 1) / count;
  }
  bands.back().last = true;
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < bands.size(); ++i) helpers.emplace_back(deflateBand, std::cref(s), std::ref(bands[i]));
  deflateBand(s, bands.front());
  for (std::thread& t : helpers) t.join();

  std::vector<unsigned char> stream{0x78, 0x01};  // deflate, a 32 KB window, the fastest level
  uLong adler = adler32(0, nullptr, 0);
  for (const Band& band : bands) {
    if (!band.done) return out.fail("zlib cannot compress (out of memory)");
    stream.insert(stream.end(), band.deflated.get(), band.deflated.get() + band.size);
    adler = adler32_combine(adler, band.adler, z_off_t(band.rawBytes));
  }
  unsigned char trailer[4];
  putBigEndian(std::uint32_t(adler), trailer);
  stream.insert(stream.end(), trailer, trailer + 4);
  for (std::size_t at = 0; at < stream.size(); at += kChunkBytes) {
    out.chunk("IDAT", stream.data() + at, std::min(kChunkBytes, stream.size() - at));
  }
}

void writePng(const SDL_Surface& s, ChunkWriter& out) {
  out.bytes(kSignature, sizeof kSignature);
  unsigned char header[13];
  putBigEndian(std::uint32_t(s.w), header);
  putBigEndian(std::uint32_t(s.h), header + 4);
  header[8] = 8;   // bits a channel
  header[9] = 2;   // red, green, blue
  header[10] = 0;  // deflated
  header[11] = 0;  // filtered row by row
  header[12] = 0;  // not interlaced
  out.chunk("IHDR", header, sizeof header);
  writePixels(s, out);
  out.chunk("IEND", nullptr, 0);
}

}  // namespace

bool savePng(SDL_Surface* frame, const std::string& path, std::string& error) {
  SDL_Surface* rgb = frame->format->format == SDL_PIXELFORMAT_RGB888
                         ? frame
                         : SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB888, 0);
  if (!rgb) {
    error = sdlError("cannot write " + path + " (SDL_ConvertSurfaceFormat)");
    return false;
  }
  // A file is written whole beside itself and renamed into place; through a link, beside
  // the link's file, so the link stays. A device or a pipe (/dev/null, a pipe to another
  // program) is written straight: a rename would put a file in its place.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  const bool straight = fs::exists(status) && !fs::is_regular_file(status);
  std::string target = path;
  if (!straight && fs::is_symlink(fs::symlink_status(path, ec)) && fs::exists(status)) {
    target = fs::canonical(path, ec).string();
    if (ec) target = path;
  }
  const std::string part = straight ? target : target + ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  ChunkWriter out(file);
  if (!file) {
    out.fail(std::strerror(errno));
  } else {
    writePng(*rgb, out);
    if (std::fclose(file) != 0) out.fail(std::strerror(errno));
    if (!straight && !out.failed() && std::rename(part.c_str(), target.c_str()) != 0) out.fail(std::strerror(errno));
    if (!straight && out.failed()) std::remove(part.c_str());
  }
  if (rgb != frame) SDL_FreeSurface(rgb);
  if (out.failed()) error = "cannot write " + path + ": " + out.why();
  return !out.failed();
}

}  // namespace ct
