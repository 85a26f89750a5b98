// The WAV reader as the sound buffers use it: open, look at the format, take
// what the data chunk holds in the file, then read on past it.
#include <vector>

#include "harness.h"
#include "sound/wave_file.h"

const char* FuzzWaveFile(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("sound.wav", data, size);
  WaveFile wave;
  const bool opened = wave.Open(path.c_str());
  const WaveFormat* format = wave.Format();
  if (opened && format == nullptr) return "opened without a format";
  if (format != nullptr && format->extra.size() > size) return "more extra format bytes than the file";
  if (!opened) {
    wave.Close();
    return nullptr;
  }
  const uint32_t inFile = wave.DataBytesInFile();
  if (inFile > size) return "more data bytes than the file holds";
  if (inFile > wave.DataSize()) return "more data bytes in the file than the chunk declares";
  std::vector<uint8_t> bytes(inFile);
  uint32_t got = 0;
  if (wave.Read(bytes.data(), inFile, &got) && got != inFile) return "read short without failing";
  // Whatever the chunk still declares lies past the end of the file.
  uint8_t more[256];
  if (wave.Read(more, sizeof more, &got) && got > sizeof more) return "read more than asked";
  wave.Close();
  wave.Close();
  return nullptr;
}
