#include "platform/png_check.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

std::vector<unsigned char> ReadAll(std::FILE* file) {
  std::vector<unsigned char> bytes;
  unsigned char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  return bytes;
}

struct Header {
  uint64_t rawBytes = 0;  // the most the image data may inflate to
  bool found = false;
  // A chunk before the end claims more bytes than the file holds: the
  // decoder would allocate for the claim (up to gigabytes) before reading.
  bool chunkPastEnd = false;
};

// Rows of whole bytes, each with its filter byte; interlacing adds at most a
// filter byte and a part byte per row of each of its seven passes.
uint64_t RawBytesAllowed(const unsigned char* ihdr) {
  const uint64_t width = BigEndian(ihdr), height = BigEndian(ihdr + 4);
  const unsigned depth = ihdr[8], colourType = ihdr[9];
  const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const uint64_t rowBytes = (width * channels * depth + 7) / 8;
  return height * (rowBytes + 1) + 14 * (height + 1);
}

// The chunks' image data, joined; the header's allowance in *header.
std::vector<unsigned char> ImageData(const std::vector<unsigned char>& png, Header* header) {
  std::vector<unsigned char> data;
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint64_t length = BigEndian(&png[at]);
    const unsigned char* type = &png[at + 4];
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (at + 12 > png.size() || length > png.size() - at - 12) {
      header->chunkPastEnd = true;
      break;
    }
    const unsigned char* body = &png[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13 && !header->found) {
      header->rawBytes = RawBytesAllowed(body);
      header->found = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data.insert(data.end(), body, body + length);
    }
    at += 12 + length;
  }
  return data;
}

const char* InflateProblem(std::vector<unsigned char>& data, uint64_t allowed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return "its image data cannot be inflated";
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  unsigned char out[65536];
  uint64_t total = 0;
  int status = Z_OK;
  while (status == Z_OK && total <= allowed) {
    stream.next_out = out;
    stream.avail_out = sizeof out;
    status = inflate(&stream, Z_NO_FLUSH);
    total += sizeof out - stream.avail_out;
  }
  inflateEnd(&stream);
  if (total > allowed) return "its image data inflates to more than its size allows";
  if (status == Z_STREAM_END) return nullptr;
  return status == Z_BUF_ERROR ? "its image data ends early" : "its image data is damaged";
}

}  // namespace

bool PngDataFits(std::FILE* file, std::string* why) {
  std::rewind(file);
  unsigned char start[8] = {};
  const bool isPng = std::fread(start, 1, 8, file) == 8 && std::memcmp(start, kSignature, 8) == 0;
  std::rewind(file);
  if (!isPng) return true;
  const std::vector<unsigned char> png = ReadAll(file);
  std::rewind(file);
  Header header;
  std::vector<unsigned char> data = ImageData(png, &header);
  // Without a header the decoder refuses the file by itself.
  if (!header.found) return true;
  const char* problem = header.chunkPastEnd ? "a chunk runs past the end of the file"
                                            : InflateProblem(data, header.rawBytes);
  if (problem != nullptr && why != nullptr) *why = problem;
  return problem == nullptr;
}
