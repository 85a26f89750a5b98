#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "game/hi_score.h"
#include "game/update_game.h"
#include "game_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

void WriteScoreFile(const Bytes& bytes) {
  std::ofstream f(ScoreFilePath(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadScoreFile() {
  std::ifstream f(ScoreFilePath(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

using HiScoreTest = GameTest;

// Where a save writes before it renames.
std::string TempPath() { return ScoreFilePath() + ".tmp"; }

TEST_F(HiScoreTest, LoadTakesTheFirstFourBytesLittleEndian) {
  struct Case {
    const char* name;
    bool present;
    Bytes bytes;
    int expected;
  } cases[] = {
      {"missing", false, {}, 500},
      {"empty", true, {}, 500},
      {"short", true, {0xDB, 0x02}, 500},
      {"731", true, {0xDB, 0x02, 0x00, 0x00}, 731},
      {"longer", true, {0x10, 0x00, 0x00, 0x00, 0xFF, 0xFF}, 16},
      {"zero", true, {0, 0, 0, 0}, 0},
      {"negative", true, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {"huge", true, {0xFF, 0xFF, 0xFF, 0x7F}, 2147483647},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(ScoreFilePath());
    if (c.present) WriteScoreFile(c.bytes);
    gameWorld.hiScore = 500;
    LoadHiScore();
    EXPECT_EQ(gameWorld.hiScore, c.expected) << c.name;
  }
}

TEST_F(HiScoreTest, GameOverWritesTheBestAsFourBytes) {
  struct Case {
    float endX;
    Bytes expected;
  } cases[] = {{123.9f, {0xF4, 0x01, 0x00, 0x00}}, {731.2f, {0xDB, 0x02, 0x00, 0x00}}};
  for (const Case& c : cases) {
    WriteScoreFile({1, 2, 3, 4, 5, 6, 7, 8});  // a longer file is cut to four bytes
    gameWorld.hiScore = 500;
    gameWorld.playerPos.x = c.endX;
    gameWorld.cameraPos.x = c.endX;
    UpdateGame();  // the live best follows the run
    EnterGameOver();
    EXPECT_EQ(ReadScoreFile(), c.expected) << c.endX;
    EXPECT_FALSE(std::filesystem::exists(TempPath()));
  }
}

TEST_F(HiScoreTest, AFailedSaveKeepsTheOldFileAndTheBestInMemory) {
  WriteScoreFile({0xDB, 0x02, 0x00, 0x00});
  // The temporary file cannot be created where a folder of that name stands.
  std::filesystem::create_directory(TempPath());
  gameWorld.hiScore = 900;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveHiScore());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Score.txt"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(ReadScoreFile(), (Bytes{0xDB, 0x02, 0x00, 0x00}));
  EXPECT_EQ(gameWorld.hiScore, 900);
  EnterGameOver();  // the game goes on regardless
  EXPECT_EQ(gameWorld.gameState, GameOver);
}

TEST_F(HiScoreTest, BytesAreLittleEndianWhateverTheValue) {
  struct Case {
    int value;
    Bytes bytes;
  } cases[] = {{0x01020304, {4, 3, 2, 1}}, {-2, {0xFE, 0xFF, 0xFF, 0xFF}}};
  for (const Case& c : cases) {
    gameWorld.hiScore = c.value;
    ASSERT_TRUE(SaveHiScore());
    EXPECT_EQ(ReadScoreFile(), c.bytes);
    gameWorld.hiScore = 0;
    LoadHiScore();
    EXPECT_EQ(gameWorld.hiScore, c.value);
  }
}

// With the writer running, the game-over frame hands the best over and goes
// on; the newest value reaches the file by the time the writer stops, and a
// failure is still reported and still keeps the old file.
TEST_F(HiScoreTest, TheWriterSavesTheNewestBestOffTheFrame) {
  WriteScoreFile({0xDB, 0x02, 0x00, 0x00});
  StartHiScoreWriter();
  for (int best : {800, 900, 1000}) {
    gameWorld.hiScore = best;
    EXPECT_TRUE(SaveHiScore());
  }
  StopHiScoreWriter();
  EXPECT_EQ(ReadScoreFile(), (Bytes{0xE8, 0x03, 0x00, 0x00}));
  EXPECT_FALSE(std::filesystem::exists(TempPath()));

  std::filesystem::create_directory(TempPath());
  StartHiScoreWriter();
  gameWorld.hiScore = 1200;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(SaveHiScore());
  StopHiScoreWriter();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Score.txt"), std::string::npos) << err;
  EXPECT_EQ(ReadScoreFile(), (Bytes{0xE8, 0x03, 0x00, 0x00}));
  // Stopped, it writes at once again.
  std::filesystem::remove(TempPath());
  ASSERT_TRUE(SaveHiScore());
  EXPECT_EQ(ReadScoreFile(), (Bytes{0xB0, 0x04, 0x00, 0x00}));
}

// An installed game keeps its best in a folder of the player's that may not
// exist yet: the first save makes it, parents and all, on the writer too;
// where it cannot be made, the save fails with its one line and no more.
TEST_F(HiScoreTest, TheFirstSaveMakesAMissingSaveFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(ScoreFilePath()).parent_path();
  struct Case {
    const char* name;
    fs::path folder;
    bool writer;
  } cases[] = {
      {"nested, at once", root / "home" / ".local" / "share" / "quillane", false},
      {"nested, on the writer", root / "data" / "quillane", true},
      {"trailing slash", root / "slashed" / "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSaveFolder(c.folder);
    if (c.writer) StartHiScoreWriter();
    gameWorld.hiScore = 777;
    EXPECT_TRUE(SaveHiScore());
    StopHiScoreWriter();
    EXPECT_EQ(ReadScoreFile(), (Bytes{0x09, 0x03, 0x00, 0x00}));
    EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Once there, it is simply used again.
    gameWorld.hiScore = 778;
    EXPECT_TRUE(SaveHiScore());
    EXPECT_EQ(ReadScoreFile(), (Bytes{0x0A, 0x03, 0x00, 0x00}));
  }

  // A file stands where a parent folder should be.
  { std::ofstream(root / "blocker") << "x"; }
  SetSaveFolder(root / "blocker" / "quillane");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveHiScore());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("blocker"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(fs::is_regular_file(root / "blocker"));
}

// The player's own choice to keep a best: a Score.txt or a save folder
// without write permission is never replaced, though a rename would manage
// it (and root could write anything). The game says so and goes on.
TEST_F(HiScoreTest, AReadOnlyScoreTxtOrFolderIsLeftAsItIs) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ScoreFilePath()).parent_path();
  struct Case {
    const char* name;
    bool fileReadOnly;
    bool folderReadOnly;
  } cases[] = {{"read-only file", true, false},
               {"read-only folder", false, true},
               {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove(ScoreFilePath());
    WriteScoreFile({0xDB, 0x02, 0x00, 0x00});
    if (c.fileReadOnly) fs::permissions(ScoreFilePath(), fs::perms::owner_read | fs::perms::group_read);
    if (c.folderReadOnly) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    struct stat before {};
    ASSERT_EQ(::stat(ScoreFilePath().c_str(), &before), 0);
    gameWorld.hiScore = 900;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveHiScore());
    StartHiScoreWriter();  // the writer thread asks the same
    EXPECT_TRUE(SaveHiScore());
    StopHiScoreWriter();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("900 was not saved"), std::string::npos) << err;
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
    struct stat after {};
    ASSERT_EQ(::stat(ScoreFilePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadScoreFile(), (Bytes{0xDB, 0x02, 0x00, 0x00}));
    EXPECT_FALSE(fs::exists(TempPath()));
    EXPECT_EQ(gameWorld.hiScore, 900) << "the best lives on in memory";
  }
  fs::permissions(folder, fs::perms::owner_all);
  fs::permissions(ScoreFilePath(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(SaveHiScore()) << "writable again, saved again";
  EXPECT_EQ(ReadScoreFile(), (Bytes{0x84, 0x03, 0x00, 0x00}));
}

// Quitting mid-run saves only a best above what the file holds: what was
// read, the start value when nothing could be read, or what was last saved.
TEST_F(HiScoreTest, SaveIfRaisedWritesOnlyABestAboveTheFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::optional<Bytes> file;  // nothing: no Score.txt
    int best;                   // the live best when the program ends
    std::optional<Bytes> after;
  } cases[] = {
      {"no file, start value", std::nullopt, 500, std::nullopt},
      {"no file, raised", std::nullopt, 501, Bytes{0xF5, 0x01, 0, 0}},
      {"short file, start value", Bytes{1, 2}, 500, Bytes{1, 2}},
      {"short file, raised", Bytes{1, 2}, 600, Bytes{0x58, 0x02, 0, 0}},
      {"equal", Bytes{0xDB, 0x02, 0, 0}, 731, Bytes{0xDB, 0x02, 0, 0}},
      {"raised", Bytes{0xDB, 0x02, 0, 0}, 732, Bytes{0xDC, 0x02, 0, 0}},
      {"negative file", Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0, Bytes{0, 0, 0, 0}},
      {"largest", Bytes{0xFF, 0xFF, 0xFF, 0x7F}, 2147483647, Bytes{0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(ScoreFilePath());
    if (c.file) WriteScoreFile(*c.file);
    gameWorld.hiScore = 500;
    LoadHiScore();
    gameWorld.hiScore = c.best;
    EXPECT_TRUE(SaveHiScoreIfRaised());
    if (c.after) {
      EXPECT_EQ(ReadScoreFile(), *c.after);
    } else {
      EXPECT_FALSE(fs::exists(ScoreFilePath()));
    }
  }
  // A game over's save counts as what the file holds.
  gameWorld.hiScore = 800;
  ASSERT_TRUE(SaveHiScore());
  fs::remove(ScoreFilePath());
  EXPECT_TRUE(SaveHiScoreIfRaised());
  EXPECT_FALSE(fs::exists(ScoreFilePath())) << "nothing new since the last save";
}

// A process killed at any moment of a save (power cut, kill -9) leaves
// Score.txt whole: four bytes holding the best before that save or the one
// it was writing, never a torn or empty file. The next save that completes
// leaves nothing else beside it.
TEST_F(HiScoreTest, KilledAtAnyMomentOfASaveTheFileHoldsAnOldOrNewBestWhole) {
  namespace fs = std::filesystem;
  constexpr int kSaves = 1000;
  // The writer counts the saves it starts where the test can read them.
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* started = new (shared) std::atomic<int>(0);
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  WriteScoreFile({0, 0, 0, 0});
  int32_t onFile = 0;
  int saves = 0, kills = 0;
  while (saves < kSaves) {
    started->store(0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Ever higher bests, one save after another, until killed.
      for (int32_t best = onFile + 1;; ++best) {
        started->fetch_add(1);
        gameWorld.hiScore = best;
        SaveHiScore();
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    ++kills;
    const Bytes after = ReadScoreFile();
    ASSERT_EQ(after.size(), 4u) << "after kill " << kills;
    const int32_t best = static_cast<int32_t>(after[0] | after[1] << 8 | after[2] << 16 |
                                              uint32_t{after[3]} << 24);
    // Saves run in order, so the file holds the last one finished or the
    // one under way: never below what it held, never past what was started.
    ASSERT_GE(best, onFile) << "after kill " << kills;
    ASSERT_LE(best, onFile + started->load()) << "after kill " << kills;
    onFile = best;
    saves += started->load();
  }
  ::munmap(shared, sizeof(std::atomic<int>));
  RecordProperty("kills", kills);
  gameWorld.hiScore = onFile + 1;
  ASSERT_TRUE(SaveHiScore());
  EXPECT_FALSE(fs::exists(TempPath())) << "the next save leaves no temporary file";
  const fs::path folder = fs::path(ScoreFilePath()).parent_path();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
