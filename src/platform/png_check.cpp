#include "platform/png_check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kBlock = 65536;

uint32_t BigEndian(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool ReadAt(std::FILE* file, uint64_t at, unsigned char* out, size_t count) {
  return std::fseek(file, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(out, 1, count, file) == count;
}

uint64_t FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  return size < 0 ? 0 : static_cast<uint64_t>(size);
}

struct Chunk {
  char type[4];
  uint64_t body = 0;  // where its body starts in the file
  uint64_t length = 0;
};

// Walks the chunks up to IEND, reading only their headers, so a file of any
// size costs the same memory. Visit returns false to stop early. False when a
// chunk before the end claims more bytes than the file holds: the decoder
// would allocate for the claim (up to gigabytes) before reading.
template <typename Visit>
bool WalkChunks(std::FILE* file, uint64_t size, Visit visit) {
  unsigned char head[8];
  for (uint64_t at = 8; at + 8 <= size; ) {
    if (!ReadAt(file, at, head, sizeof head)) return true;
    Chunk chunk;
    std::memcpy(chunk.type, head + 4, 4);
    chunk.body = at + 8;
    chunk.length = BigEndian(head);
    if (std::memcmp(chunk.type, "IEND", 4) == 0) return true;
    if (at + 12 > size || chunk.length > size - at - 12) return false;
    if (!visit(chunk)) return true;
    at += 12 + chunk.length;
  }
  return true;
}

// Rows of whole bytes, each with its filter byte; interlacing adds at most a
// filter byte and a part byte per row of each of its seven passes.
uint64_t RawBytesAllowed(const unsigned char* ihdr) {
  const uint64_t width = BigEndian(ihdr), height = BigEndian(ihdr + 4);
  const unsigned depth = ihdr[8], colourType = ihdr[9];
  const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const uint64_t rowBytes = (width * channels * depth + 7) / 8;
  return height * (rowBytes + 1) + 14 * (height + 1);
}

// Inflates the image data as it is fed, counting what comes out and keeping
// none of it.
class Inflater {
 public:
  explicit Inflater(uint64_t allowed) : allowed_(allowed) {
    if (inflateInit(&stream_) != Z_OK) status_ = Z_MEM_ERROR;
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // False once the data has ended, gone wrong or grown past the allowance.
  bool Feed(unsigned char* data, size_t count) {
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(count);
    while (Going() && stream_.avail_in > 0) Step();
    return Going();
  }

  // After the last of the data: what is still held inside comes out.
  const char* Problem() {
    while (Going()) Step();
    if (total_ > allowed_) return "its image data inflates to more than its size allows";
    if (status_ == Z_STREAM_END) return nullptr;
    return status_ == Z_BUF_ERROR ? "its image data ends early" : "its image data is damaged";
  }

 private:
  bool Going() const { return status_ == Z_OK && total_ <= allowed_; }

  void Step() {
    stream_.next_out = out_;
    stream_.avail_out = sizeof out_;
    status_ = inflate(&stream_, Z_NO_FLUSH);
    total_ += sizeof out_ - stream_.avail_out;
  }

  z_stream stream_{};
  int status_ = Z_OK;
  uint64_t total_ = 0;
  uint64_t allowed_;
  unsigned char out_[kBlock];
};

// Streams every IDAT body, in file order, into the inflater.
const char* InflateProblem(std::FILE* file, uint64_t size, uint64_t allowed) {
  Inflater inflater(allowed);
  unsigned char in[kBlock];
  bool readable = true;
  WalkChunks(file, size, [&](const Chunk& chunk) {
    if (std::memcmp(chunk.type, "IDAT", 4) != 0) return true;
    for (uint64_t done = 0; done < chunk.length;) {
      const size_t count = static_cast<size_t>(std::min<uint64_t>(kBlock, chunk.length - done));
      readable = ReadAt(file, chunk.body + done, in, count);
      if (!readable || !inflater.Feed(in, count)) return false;
      done += count;
    }
    return true;
  });
  return readable ? inflater.Problem() : "its image data cannot be read";
}

// Not a PNG, or one without a header: the decoder refuses it by itself.
const char* PngProblem(std::FILE* file) {
  unsigned char start[8] = {};
  if (std::fread(start, 1, 8, file) != 8 || std::memcmp(start, kSignature, 8) != 0) return nullptr;
  const uint64_t size = FileSize(file);
  std::optional<uint64_t> allowed;
  const bool chunksFit = WalkChunks(file, size, [&](const Chunk& chunk) {
    unsigned char ihdr[13];
    if (!allowed && std::memcmp(chunk.type, "IHDR", 4) == 0 && chunk.length >= 13 &&
        ReadAt(file, chunk.body, ihdr, sizeof ihdr))
      allowed = RawBytesAllowed(ihdr);
    return true;
  });
  if (!allowed) return nullptr;
  if (!chunksFit) return "a chunk runs past the end of the file";
  return InflateProblem(file, size, *allowed);
}

}  // namespace

bool PngDataFits(std::FILE* file, std::string* why) {
  std::rewind(file);
  const char* problem = PngProblem(file);
  std::rewind(file);
  if (problem != nullptr && why != nullptr) *why = problem;
  return problem == nullptr;
}
