#include "game/hi_score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/game_world.h"

const char* const kScoreFileName = "Score.txt";

namespace {

constexpr const char* kTempSuffix = ".tmp";

// Both paths are made once, when the folder is chosen: the frame that ends a
// run allocates nothing.
struct ScorePaths {
  std::string file = kScoreFileName;
  std::string temp = std::string(kScoreFileName) + kTempSuffix;
  // The save folder; empty is the working folder, which always exists.
  std::string folder;
} paths;

// The best that Score.txt holds as far as this run knows: what was read, or
// the start value when there was nothing to read, then every value handed to
// a save. Only the game's thread touches it.
int32_t bestOnFile = 0;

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

// mkdir -p for the save folder, which an installed game's first save has
// to make (~/.local/share/quillane). Each parent is named by ending the
// string at its slash for a moment, so nothing is allocated. Private to the
// player, as the XDG rules ask of folders made this way.
bool MakeSaveFolder() {
  char* name = paths.folder.data();
  const size_t length = paths.folder.size();
  for (size_t i = 1; i <= length; ++i) {
    if (i < length && name[i] != '/') continue;
    const char kept = name[i];
    name[i] = '\0';
    const bool made = ::mkdir(name, 0700) == 0 || errno == EEXIST;
    name[i] = kept;
    if (!made) return false;
  }
  return true;
}

bool HasNoWriteBit(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A player who takes the write permission from Score.txt, or from the folder
// that holds it, means to keep that file as it is. Saving renames a new file
// over the old one, which the file's own mode does not stop (and which no
// mode stops for root), so ask first. Null when the save may go ahead.
const char* WhyLeftAlone() {
  const char* file = paths.file.c_str();
  if (HasNoWriteBit(file) || (::access(file, F_OK) == 0 && ::access(file, W_OK) != 0))
    return "the file is read-only";
  const char* folder = paths.folder.empty() ? "." : paths.folder.c_str();
  if (HasNoWriteBit(folder)) return "its folder is read-only";
  return nullptr;
}

void TellNotSaved(int32_t best, const char* why) {
  std::fprintf(stderr, "quillane: the best score %d was not saved to %s: %s\n",
               static_cast<int>(best), paths.file.c_str(), why);
}

// Written beside the old file and renamed over it, so a full disk or a crash
// in the middle leaves the previous best whole.
bool WriteScoreFile(int32_t best) {
  if (const char* why = WhyLeftAlone()) {
    TellNotSaved(best, why);
    return false;
  }
  unsigned char bytes[4];
  EncodeLittleEndian(best, bytes);
  const char* file = paths.file.c_str();
  const char* temp = paths.temp.c_str();
  bool written = WriteAll(temp, bytes);
  if (!written && errno == ENOENT && !paths.folder.empty())
    written = MakeSaveFolder() && WriteAll(temp, bytes);
  if (written && std::rename(temp, file) == 0) return true;
  int err = errno;
  std::remove(temp);
  TellNotSaved(best, std::strerror(err));
  return false;
}

// Waiting for the disk to confirm a write can take tens of milliseconds,
// longer than a frame: with the writer running, the frame that ends a run
// only leaves the new best here. Only the newest value matters.
struct ScoreWriter {
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<int32_t> pending;
  bool stopping = false;
  std::thread thread;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return pending || stopping; });
      if (!pending) return;
      const int32_t best = *pending;
      pending.reset();
      lock.unlock();
      WriteScoreFile(best);
      lock.lock();
    }
  }
};

ScoreWriter writer;

}  // namespace

// Anything shorter than four bytes is not a score: keep the default.
void LoadHiScore() {
  bestOnFile = gameWorld.hiScore;
  FILE* f = std::fopen(paths.file.c_str(), "rb");
  if (!f) return;
  unsigned char bytes[4];
  size_t got = std::fread(bytes, 1, 4, f);
  std::fclose(f);
  if (got == 4) gameWorld.hiScore = DecodeLittleEndian(bytes);
  bestOnFile = gameWorld.hiScore;
}

bool SaveHiScore() {
  bestOnFile = gameWorld.hiScore;
  {
    std::lock_guard lock(writer.mutex);
    if (writer.thread.joinable() && !writer.stopping) {
      writer.pending = gameWorld.hiScore;
      writer.wake.notify_one();
      return true;
    }
  }
  return WriteScoreFile(gameWorld.hiScore);
}

bool SaveHiScoreIfRaised() {
  if (gameWorld.hiScore <= bestOnFile) return true;
  return SaveHiScore();
}

void StartHiScoreWriter() {
  if (writer.thread.joinable()) return;
  writer.stopping = false;
  writer.thread = std::thread([] { writer.Run(); });
}

void StopHiScoreWriter() {
  if (!writer.thread.joinable()) return;
  {
    std::lock_guard lock(writer.mutex);
    writer.stopping = true;
  }
  writer.wake.notify_one();
  writer.thread.join();
}

void SetSaveFolder(const std::filesystem::path& folder) {
  StopHiScoreWriter();
  paths.file = (folder / kScoreFileName).string();
  paths.temp = paths.file + kTempSuffix;
  paths.folder = folder.string();
}

const std::string& ScoreFilePath() { return paths.file; }
