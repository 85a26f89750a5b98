// Small WAV files built byte by byte, so each test shows the exact layout it
// feeds the reader, damaged ones included.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first, and only the low 16 bits of value are written: 0x1234 gives 34
// 12.
inline void PutU16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 44100 (0xAC44) comes out as 44 AC 00 00.
inline void PutU32(Bytes& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

inline void PutId(Bytes& out, const std::string& id) { out.insert(out.end(), id.begin(), id.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One chunk with its pad byte; `declaredSize` lets a test lie about the size.
inline Bytes Chunk(const std::string& id, const Bytes& data,
                   std::optional<uint32_t> declaredSize = std::nullopt) {
  // Worked: Chunk("data", {1, 2, 3}) is the 4-byte id, then size 3 as 03 00 00 00, then the three
  // bytes and a 0xEE pad, 12 bytes in all. The pad is never counted in the size, declared or not.
  Bytes out;
  PutId(out, id);
  PutU32(out, declaredSize.value_or(static_cast<uint32_t>(data.size())));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0xEE);
  return out;
}

inline Bytes Riff(const Bytes& subchunks, const std::string& form = "WAVE",
                  std::optional<uint32_t> declaredSize = std::nullopt) {
  // The RIFF size defaults to the 4 form bytes plus all subchunks. A declaredSize overrides it
  // without changing the bytes that follow.
  Bytes body;
  PutId(body, form);
  body = body + subchunks;
  return Chunk("RIFF", body, declaredSize);
}

// The 16 bytes every "fmt " chunk starts with.
inline Bytes FormatFields(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Integer division: 2 channels of 16 bits give block align 4 and 44100 × 4 = 176400 bytes a
  // second, while 1 channel of 4 bits gives 0 for both.
  const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
  Bytes out;
  PutU16(out, tag);
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, bits);
  return out;
}

inline Bytes PcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits) {
  return Chunk("fmt ", FormatFields(1, channels, rate, bits));
}

// 16-bit samples, interleaved as given.
inline Bytes Samples16(const std::vector<int16_t>& samples) {
  Bytes out;
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

inline Bytes PcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data) {
  return Riff(PcmFormatChunk(channels, rate, bits) + Chunk("data", data));
}

// A private scratch folder per test process.
class ScratchFiles {
 public:
  // The folder name depends only on the process id, so every ScratchFiles object in one process
  // shares it.
  ScratchFiles()
      : dir(std::filesystem::temp_directory_path() /
            ("quillane-sound-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~ScratchFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Creates or truncates the file. The temporary stream closes at the end of the statement, so the
  // bytes are on disk before the path is returned.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // Only builds the path and creates nothing, which is how tests get a file that does not exist.
  std::string Path(const std::string& name) const { return (dir / name).string(); }

 private:
  std::filesystem::path dir;
};
