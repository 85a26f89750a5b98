// The simulation step and the two probes on a course of full-size blocks.
#include <benchmark/benchmark.h>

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

bool EnterHeld(GameKey key) { return key == GameKey::Enter; }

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
  isKeyDown = EnterHeld;
  ResetGame();
  gameWorld.enterHeld = 0;
  UpdateGame();  // Enter: the run starts
  for (int i = 0; i < 200; ++i) UpdateGame();
}

void BM_UpdateGameRunning(benchmark::State& state) {
  StartRunning();
  for (auto _ : state) {
    if (gameWorld.gameState != Running) {
      state.PauseTiming();
      StartRunning();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(UpdateGame());
  }
}
BENCHMARK(BM_UpdateGameRunning);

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
