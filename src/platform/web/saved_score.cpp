#include "platform/web/saved_score.h"

#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "game/hi_score.h"

namespace {

constexpr const char* kKeptFolder = "/save";
// The game reads 4 bytes; anything up to this is copied whole, so that the
// kept file behaves exactly as the game's own would.
constexpr int kMostBytes = 4096;

// Plain descriptors and a static buffer: this runs in the frame of a game
// over, which allocates nothing.
bool CopyFile(const char* from, const char* to) {
  static char bytes[kMostBytes];
  const int in = ::open(from, O_RDONLY);
  if (in < 0) return false;
  const ssize_t got = ::read(in, bytes, sizeof bytes);
  ::close(in);
  if (got < 0) return false;
  const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return false;
  const bool ok = ::write(out, bytes, static_cast<size_t>(got)) == got;
  return ::close(out) == 0 && ok;
}

const char* KeptPath() {
  static const std::string path = std::string(kKeptFolder) + "/" + kScoreFileName;
  return path.c_str();
}

}  // namespace

void RestoreSavedScore() { CopyFile(KeptPath(), kScoreFileName); }

void KeepSavedScore() {
  if (!CopyFile(kScoreFileName, KeptPath())) return;
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.warn('Quillane: the best score could not be kept: ' + error);
      Module.savedScoreWrites = (Module.savedScoreWrites || 0) + 1;
    });
  });
  // clang-format on
}
