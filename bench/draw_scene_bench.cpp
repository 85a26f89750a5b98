// The CPU side of drawing one busy frame: every model slot filled with a
// one-subset stand-in, drawn into the recording device (which only copies
// each call into its reserved log).
#include <benchmark/benchmark.h>

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "support/recording_device.h"
#include "render/draw_scene.h"
#include "render/scene_placement.h"

namespace {

void FillSlot(RecordingDevice& recorder, MeshModel& model) {
  model.mesh = recorder.CreateMesh(MeshData{});
  model.materialCount = 1;
  model.materials = {Material{}};
  model.textures = {recorder.CreateTexture(ImageData{}, 0)};
}

void BusyWorld() {
  gameWorld = GameWorld{};
  for (int i = 0; i < kSegmentCount; ++i) gameWorld.segments[i] = {2.0f * i, 0, 1 + i % 4};
  for (int i = 0; i < kDecorationCount; ++i) gameWorld.decorations[i] = {2.0f * i, 1, 2, 1 + i % 6};
  for (Cloud& cloud : gameWorld.clouds) cloud = {10, 12, 1, 6, 0.1f};
  gameWorld.themeWeights[0] = 0.5f;  // a cross-fade: the most layers a frame draws
  gameWorld.themeWeights[3] = 0.5f;
  gameWorld.gameState = GameOver;
  gameWorld.playerPos.x = 12345.6f;
}

void BM_DrawScene(benchmark::State& state) {
  RecordingDevice recorder;
  Device* previous = device;
  device = &recorder;
  for (const ModelSlot& slot : kModelSlots) FillSlot(recorder, *slot.model);
  BusyWorld();

  for (auto _ : state) {
    recorder.ClearLog();
    DrawScene();
    benchmark::DoNotOptimize(recorder.Calls().data());
  }
  state.counters["calls"] = static_cast<double>(recorder.Calls().size());

  for (const ModelSlot& slot : kModelSlots) *slot.model = MeshModel{};
  device = previous;
}
BENCHMARK(BM_DrawScene);

}  // namespace
