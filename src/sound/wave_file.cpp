#include "sound/wave_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t FourCc(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

constexpr uint32_t kRiffId = FourCc("RIFF");
constexpr uint32_t kWaveId = FourCc("WAVE");
constexpr uint32_t kFormatId = FourCc("fmt ");
constexpr uint32_t kDataId = FourCc("data");
constexpr uint32_t kFormatFieldsSize = 16;

uint16_t LittleU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t LittleU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadExactly(std::FILE* file, void* destination, size_t count) {
  if (count == 0) return true;
  return std::fread(destination, 1, count, file) == count;
}

bool SeekTo(std::FILE* file, uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

uint64_t Tell(std::FILE* file) {
  const off_t at = ftello(file);
  return at < 0 ? 0 : static_cast<uint64_t>(at);
}

uint64_t SizeOf(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return 0;
  const uint64_t size = Tell(file);
  std::rewind(file);
  return size;
}

uint64_t PaddedEnd(const ChunkInfo& chunk) {
  return chunk.dataOffset + chunk.size + (chunk.size & 1u);
}

// Reads the chunk header at the current position and stands at its data; a
// "RIFF" chunk's form type is read too, so its subchunks come next.
bool DescendHere(std::FILE* file, ChunkInfo* chunk) {
  const uint64_t start = Tell(file);
  uint8_t head[8];
  if (!ReadExactly(file, head, sizeof head)) return false;
  *chunk = ChunkInfo{LittleU32(head), LittleU32(head + 4), 0, start + sizeof head};
  if (chunk->id != kRiffId) return true;
  uint8_t formType[4];
  if (!ReadExactly(file, formType, sizeof formType)) return false;
  chunk->formType = LittleU32(formType);
  return true;
}

// Walks the chunk headers from the current position to the end of `parent`
// (or of the file, if that comes first), skipping each other chunk whole
// with its pad byte. Every step moves forward, so a damaged size can only
// end the walk early.
bool FindChunk(std::FILE* file, uint32_t id, const ChunkInfo& parent, uint64_t fileSize,
               ChunkInfo* found) {
  const uint64_t end = std::min(parent.dataOffset + parent.size, fileSize);
  for (uint64_t at = Tell(file); at + 8 <= end; at = PaddedEnd(*found)) {
    if (!SeekTo(file, at) || !DescendHere(file, found)) return false;
    if (found->id == id) return true;
  }
  return false;
}

WaveFormat DecodeFields(const uint8_t* fields) {
  WaveFormat format;
  format.formatTag = LittleU16(fields);
  format.channels = LittleU16(fields + 2);
  format.samplesPerSec = LittleU32(fields + 4);
  format.avgBytesPerSec = LittleU32(fields + 8);
  format.blockAlign = LittleU16(fields + 12);
  format.bitsPerSample = LittleU16(fields + 14);
  return format;
}

// Formats other than PCM carry a count of extra bytes after the 16. It is
// taken only from inside the chunk: after a bare 16-byte chunk the next
// bytes are another chunk's header, not a count.
bool ReadExtraBytes(std::FILE* file, const ChunkInfo& formatChunk, WaveFormat* format) {
  if (formatChunk.size < WaveFormat::kHeadSize) return true;
  uint8_t count[2];
  if (!ReadExactly(file, count, sizeof count)) return false;
  format->cbSize = LittleU16(count);
  if (format->cbSize > formatChunk.size - WaveFormat::kHeadSize) return false;
  format->extra.resize(format->cbSize);
  return ReadExactly(file, format->extra.data(), format->extra.size());
}

}  // namespace

bool WaveFile::ReadFormat(std::FILE* handle, ChunkInfo* riff) {
  format.reset();
  if (!DescendHere(handle, riff)) return false;
  if (riff->id != kRiffId || riff->formType != kWaveId) return false;
  ChunkInfo formatChunk;
  if (!FindChunk(handle, kFormatId, *riff, fileSize, &formatChunk)) return false;
  if (formatChunk.size < kFormatFieldsSize) return false;
  uint8_t fields[kFormatFieldsSize];
  if (!ReadExactly(handle, fields, sizeof fields)) return false;
  WaveFormat read = DecodeFields(fields);
  if (read.formatTag != WaveFormat::kPcm && !ReadExtraBytes(handle, formatChunk, &read)) {
    return false;
  }
  if (!SeekTo(handle, PaddedEnd(formatChunk))) return false;
  format = std::move(read);
  return true;
}

bool WaveFile::Open(const char* fileName) {
  Close();
  std::FILE* handle = std::fopen(fileName, "rb");
  if (!handle) return false;
  fileSize = SizeOf(handle);
  if (!ReadFormat(handle, &riffChunk)) {
    std::fclose(handle);
    return false;
  }
  file = handle;
  if (!SeekTo(file, riffChunk.dataOffset + 4)) return false;
  if (!FindChunk(file, kDataId, riffChunk, fileSize, &dataChunk)) {
    dataChunk = ChunkInfo{kDataId, 0, 0, 0};
    return false;
  }
  readOffset = dataChunk.dataOffset;
  return true;
}

bool WaveFile::Read(uint8_t* destination, uint32_t wanted, uint32_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  if (!file) return false;
  const uint32_t count = std::min(wanted, dataChunk.size);
  dataChunk.size -= count;
  readOffset += count;
  if (!ReadExactly(file, destination, count)) return false;
  if (bytesRead) *bytesRead = count;
  return true;
}

void WaveFile::Close() {
  if (file) std::fclose(file);
  file = nullptr;
  format.reset();
}

uint32_t WaveFile::DataBytesInFile() const {
  if (!file || readOffset >= fileSize) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(dataChunk.size, fileSize - readOffset));
}
