#include "game/hi_score.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/game_world.h"

const char* const kScoreFileName = "Score.txt";

namespace {

constexpr const char* kTempScoreFileName = "Score.txt.tmp";

int32_t DecodeLittleEndian(const unsigned char b[4]) {
  uint32_t v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return static_cast<int32_t>(v);
}

void EncodeLittleEndian(int32_t value, unsigned char b[4]) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Plain descriptors rather than stdio: no buffer is allocated in the frame
// that ends a run, and the bytes reach the disk before the rename.
bool WriteAll(const char* path, const unsigned char bytes[4]) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes, 4) == 4;
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

}  // namespace

// Anything shorter than four bytes is not a score: keep the default.
void LoadHiScore() {
  FILE* f = std::fopen(kScoreFileName, "rb");
  if (!f) return;
  unsigned char bytes[4];
  size_t got = std::fread(bytes, 1, 4, f);
  std::fclose(f);
  if (got == 4) gameWorld.hiScore = DecodeLittleEndian(bytes);
}

// Written beside the old file and renamed over it, so a full disk or a crash
// in the middle leaves the previous best whole.
bool SaveHiScore() {
  unsigned char bytes[4];
  EncodeLittleEndian(gameWorld.hiScore, bytes);
  if (WriteAll(kTempScoreFileName, bytes) && std::rename(kTempScoreFileName, kScoreFileName) == 0)
    return true;
  int err = errno;
  std::remove(kTempScoreFileName);
  std::fprintf(stderr, "quillane: could not save the best score to %s: %s\n", kScoreFileName,
               std::strerror(err));
  return false;
}
