// Shared set-up for the program tests: a recording device as the program's
// device, scripted keys, ground under every block so a run keeps going, and
// an empty scratch working directory (no Material: every model slot stays
// empty, which draws nothing but keeps the frame's own calls).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/frame_driver.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "game/scene_hook.h"
#include "support/recording_device.h"
#include "render/scene_placement.h"
#include "support/ground_block.h"
#include "core/temp_folder.h"
#include "game/hi_score.h"

struct ScriptedKeys {
  static inline bool enter = false;
  static inline bool space = false;
  static bool IsDown(GameKey key) { return key == GameKey::Enter ? enter : space; }
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSaveFolder(saves_.path());
    device = &recorder_;
    ScriptedKeys::enter = ScriptedKeys::space = false;
    isKeyDown = ScriptedKeys::IsDown;
    placeScene = PlaceScene;
    loadGameSounds = nullptr;  // the silent buffers take every call
    randomSeedOverride = 7;
    for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = &block_;
    gameWorld = GameWorld{};
    ResetGame();
  }

  void TearDown() override {
    ReleaseAssets();
    for (auto& mesh : groundMeshes) mesh = nullptr;
    frameFunction = nullptr;
    afterInitGame = nullptr;
    loadGameSounds = LoadGameSounds;
    randomSeedOverride.reset();
    placeScene = nullptr;
    isKeyDown = previousKeys_;
    device = nullptr;
    SetSaveFolder({});
  }

  // Every block flat at height 0, so the snowman runs without meeting a wall.
  static void FlattenCourse() {
    for (GroundSegment& s : gameWorld.segments) {
      s.y = 0;
      s.kind = 1;
    }
  }

  // Enter held for one frame from the title screen: the run starts.
  void StartRun() {
    ScriptedKeys::enter = true;
    RunFrame();
    ScriptedKeys::enter = false;
    ASSERT_EQ(gameWorld.gameState, Running);
  }

  RecordingDevice recorder_;
  CollisionMesh block_ = MakeGroundBlock();
  KeyDownFunction previousKeys_ = isKeyDown;
  TempFolder saves_{"quillane-app-test"};
};
