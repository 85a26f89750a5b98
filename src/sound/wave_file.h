// Reads the format and the sample bytes of a RIFF/WAVE file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// The format record of a WAV file: the 16 bytes every "fmt " chunk starts
// with, the count of extra bytes and the extra bytes themselves.
struct WaveFormat {
  static constexpr uint16_t kPcm = 1;
  static constexpr uint32_t kHeadSize = 18;  // packed size without the extra bytes

  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t cbSize = 0;
  std::vector<uint8_t> extra;  // cbSize bytes

  uint32_t RecordSize() const { return kHeadSize + static_cast<uint32_t>(extra.size()); }
};

// Where a chunk stands in the file. `size` of the data chunk counts down the
// bytes not yet read.
struct ChunkInfo {
  uint32_t id = 0;
  uint32_t size = 0;
  uint32_t formType = 0;
  uint64_t dataOffset = 0;
};

class WaveFile {
 public:
  WaveFile() = default;
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;
  ~WaveFile() { Close(); }

  // Checks the RIFF/WAVE header, reads the format and stands at the first
  // byte of the "data" chunk, wherever it lies among the chunks. False when
  // the file is not one it can read.
  bool Open(const char* fileName);
  // Copies up to `wanted` bytes of the data chunk, going on where the last
  // call stopped. Fails when the file ends before the chunk does; the bytes
  // copied so far stay in `destination`.
  bool Read(uint8_t* destination, uint32_t wanted, uint32_t* bytesRead);
  // Safe at any time, also after a failed Open and twice.
  void Close();

  // Null until Open has read a format, and again after Close.
  const WaveFormat* Format() const { return format ? &*format : nullptr; }
  // Data bytes not read yet, as the chunk declares them.
  uint32_t DataSize() const { return dataChunk.size; }
  // How many of those bytes the file really holds (a damaged file may
  // declare more than it has).
  uint32_t DataBytesInFile() const;

 private:
  bool ReadFormat(std::FILE* handle, ChunkInfo* riff);

  std::optional<WaveFormat> format;
  std::FILE* file = nullptr;
  ChunkInfo dataChunk;
  ChunkInfo riffChunk;
  uint64_t fileSize = 0;
  uint64_t readOffset = 0;  // file offset of the next data byte
};
