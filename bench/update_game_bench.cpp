// The simulation step and the two probes on a course of full-size blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "game/game_keys.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "game/probes.h"
#include "game/update_game.h"
#include "support/ground_block.h"

namespace {

const CollisionMesh& Block() {
  static const CollisionMesh block = MakeGroundBlock();
  return block;
}

// Enter once to start, then Space whenever the snowman stands, as a player
// hopping along would.
bool ScriptedKeys(GameKey key) {
  return key == GameKey::Enter ? gameWorld.gameState != Running : gameWorld.airborne == 0;
}

// A run that would end (a gap or a wall) is rescued outside the timing by
// dropping the snowman back onto the course ahead: a game over writes
// Score.txt to disk, which is not what this measures.
void RescueIfAboutToEnd() {
  GameWorld& w = gameWorld;
  if (w.playerPos.y > -5 && w.playerPos.x > w.cameraPos.x - 6) return;
  w.playerPos = {w.cameraPos.x + 1, 12, 0};
  w.verticalSpeed = 0;
}

// A running game a little way into the course, in a scratch folder so a game
// over never touches a real Score.txt.
void StartRunning() {
  static bool inScratch = false;
  if (!inScratch) {
    auto dir = std::filesystem::temp_directory_path() / "quillane-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    inScratch = true;
  }
  for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = &Block();
  srand(1);
  isKeyDown = ScriptedKeys;
  ResetGame();
  gameWorld.enterHeld = 0;
  UpdateGame();  // Enter: the run starts
  for (int i = 0; i < 200; ++i) {
    RescueIfAboutToEnd();
    UpdateGame();
  }
}

void BM_UpdateGameRunning(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  StartRunning();
  for (auto _ : state) {
    RescueIfAboutToEnd();
    auto t0 = Clock::now();
    UpdateGame();
    auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (gameWorld.gameState != Running) state.SkipWithError("the run ended");
}
BENCHMARK(BM_UpdateGameRunning)->UseManualTime();

void BM_ProbeGround(benchmark::State& state) {
  StartRunning();
  Vec3 pos = gameWorld.playerPos;
  for (auto _ : state) {
    Vec3 p = pos;
    ProbeGround(p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ProbeGround);

void BM_ProbeWall(benchmark::State& state) {
  StartRunning();
  Vec3 pos = gameWorld.playerPos;
  for (auto _ : state) {
    Vec3 p = pos;
    benchmark::DoNotOptimize(ProbeWall(Vec3{1, 0, 0}, p));
  }
}
BENCHMARK(BM_ProbeWall);

}  // namespace
