// A whole game through the frame update: title, a run with jumps, a game
// over, and a restart, with the sound calls in order and the saved score.
#include <fstream>
#include <iterator>

#include "game/hi_score.h"
#include "game_fixture.h"

namespace {

using ScriptedRunTest = GameTest;

TEST_F(ScriptedRunTest, TitleRunGameOverAndRestart) {
  srand(2024);
  ResetGame();
  SoundLog().clear();
  for (int i = 0; i < 30; ++i) UpdateGame();  // title: settle, nothing plays
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_TRUE(bgm_.playing);

  PressEnter();
  ASSERT_EQ(gameWorld.gameState, Running);
  // Jump every 40 frames until the run ends on its own (a wall or a gap).
  int frames = 0;
  int jumps = 0;
  while (gameWorld.gameState == Running && frames < 200000) {
    KeyScript::space = frames % 40 < 2;
    UpdateGame();
    if (gameWorld.spaceHeld && KeyScript::space && frames % 40 == 0) ++jumps;
    ++frames;
  }
  KeyScript::space = false;
  ASSERT_EQ(gameWorld.gameState, GameOver) << "the run never ended";
  const int distance = static_cast<int>(gameWorld.playerPos.x);
  const int best = std::max(500, distance);
  EXPECT_EQ(gameWorld.hiScore, best);

  // Jump sounds, then the game-over step, in that order.
  std::vector<SoundCall> tail(SoundLog().end() - 4, SoundLog().end());
  EXPECT_EQ(tail, (std::vector<SoundCall>{{"bgm", "Stop"},
                                         {"bgm", "Rewind"},
                                         {"sad", "Rewind"},
                                         {"sad", "PlayLooping"}}));
  for (auto it = SoundLog().begin(); it != SoundLog().end() - 4; ++it)
    EXPECT_EQ(*it, (SoundCall{"jump", "Play"}));
  EXPECT_GT(SoundLog().size(), 4u);

  std::ifstream f(ScoreFilePath(), std::ios::binary);
  std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(f), {});
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, best);

  // The game-over screen stays until Enter; then a new game on the title.
  for (int i = 0; i < 50; ++i) UpdateGame();
  EXPECT_EQ(gameWorld.gameState, GameOver);
  SoundLog().clear();
  EXPECT_EQ(PressEnter(), 0);
  EXPECT_EQ(SoundLog(), (std::vector<SoundCall>{{"sad", "Stop"}, {"bgm", "PlayLooping"}}));
  EXPECT_EQ(gameWorld.gameState, Title);
  EXPECT_EQ(gameWorld.hiScore, best);
  EXPECT_EQ(bgm_.position, 0u) << "the music starts the new game from its beginning";
  EXPECT_EQ(UpdateGame(), 1);
}

}  // namespace
