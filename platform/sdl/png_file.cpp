// Writing a frame as a PNG file: the signature, the header, the pixels deflated into
// IDAT chunks as the compressed bytes come, the end.

#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The rows, filtered one at a time into one zlib stream at its fastest level, which is
// cut into IDAT chunks whenever kChunkBytes of it are ready.
void writePixels(const SDL_Surface& s, ChunkWriter& out) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return out.fail("zlib cannot start (out of memory)");
  std::vector<unsigned char> row(1 + 3 * std::size_t(s.w)), compressed(kChunkBytes);
  auto ready = [&] {
    out.chunk("IDAT", compressed.data(), kChunkBytes - z.avail_out);
    z.next_out = compressed.data();
    z.avail_out = uInt(kChunkBytes);
  };
  z.next_out = compressed.data();
  z.avail_out = uInt(kChunkBytes);
  for (int y = 0; y < s.h && !out.failed(); ++y) {
    filterRow(pixelRow(s, y), y > 0 ? pixelRow(s, y - 1) : nullptr, s.w, row.data());
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    while (z.avail_in > 0) {
      deflate(&z, Z_NO_FLUSH);
      if (z.avail_out == 0) ready();
    }
  }
  int result = Z_OK;
  while (result == Z_OK && !out.failed()) {
    result = deflate(&z, Z_FINISH);
    if (result == Z_STREAM_END || z.avail_out == 0) ready();
  }
  if (result != Z_STREAM_END) out.fail(std::string("zlib: ") + (z.msg ? z.msg : "cannot compress"));
  deflateEnd(&z);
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
  std::string part = path + ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  ChunkWriter out(file);
  if (!file) {
    out.fail(std::strerror(errno));
  } else {
    writePng(*rgb, out);
    if (std::fclose(file) != 0) out.fail(std::strerror(errno));
    if (!out.failed() && std::rename(part.c_str(), path.c_str()) != 0) out.fail(std::strerror(errno));
    if (out.failed()) std::remove(part.c_str());
  }
  if (rgb != frame) SDL_FreeSurface(rgb);
  if (out.failed()) error = "cannot write " + path + ": " + out.why();
  return !out.failed();
}

}  // namespace ct
