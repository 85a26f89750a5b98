// The best-score file, read from a save folder of the run's own.
#include "game/game_world.h"
#include "game/hi_score.h"
#include "harness.h"

const char* FuzzScoreFile(const uint8_t* data, size_t size) {
  SetSaveFolder(ScratchFolder());
  WriteScratchFile(kScoreFileName, data, size);
  constexpr int32_t kBefore = 1234;
  gameWorld.hiScore = kBefore;
  LoadHiScore();
  if (size < 4 && gameWorld.hiScore != kBefore) return "a file too short for a score changed the best";
  return nullptr;
}
