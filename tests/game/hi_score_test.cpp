#include <fstream>
#include <iterator>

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

}  // namespace
