// Shared set-up for the simulation tests: block meshes for every ground
// kind, scripted keys, sound buffers that log their calls, and a scratch
// working directory for Score.txt.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "game/update_game.h"
#include "support/ground_block.h"
#include "core/temp_folder.h"
#include "game/hi_score.h"

struct SoundCall {
  std::string buffer;  // "bgm", "jump", "sad"
  std::string call;    // "Play", "PlayLooping", "Stop", "Rewind", "SetVolume"
  bool operator==(const SoundCall&) const = default;
};

inline std::vector<SoundCall>& SoundLog() {
  static std::vector<SoundCall> log;
  return log;
}

class LoggingSoundBuffer : public SilentSoundBuffer {
 public:
  explicit LoggingSoundBuffer(std::string name) : name_(std::move(name)) {}
  void Play(uint32_t r, uint32_t p, uint32_t flags) override {
    SilentSoundBuffer::Play(r, p, flags);
    Log(flags & DSBPLAY_LOOPING ? "PlayLooping" : "Play");
  }
  void Stop() override {
    SilentSoundBuffer::Stop();
    Log("Stop");
  }
  void SetCurrentPosition(uint32_t pos) override {
    SilentSoundBuffer::SetCurrentPosition(pos);
    Log(pos == 0 ? "Rewind" : "Seek");
  }
  void SetVolume(int32_t v) override {
    SilentSoundBuffer::SetVolume(v);
    Log("SetVolume");
  }

 private:
  void Log(const char* call) {
    if (logging) SoundLog().push_back({name_, call});
  }
  std::string name_;

 public:
  bool logging = true;
};

// Keys are held down by setting these; the game samples them when it asks.
struct KeyScript {
  static inline bool enter = false;
  static inline bool space = false;
  static bool IsDown(GameKey key) { return key == GameKey::Enter ? enter : space; }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSaveFolder(saves_.path());
    for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = &block_;
    KeyScript::enter = KeyScript::space = false;
    isKeyDown = KeyScript::IsDown;
    bgmSound = &bgm_;
    jumpSound = &jump_;
    sadSound = &sad_;
    gameWorld = GameWorld{};
    srand(12345);
    ResetGame();
    SoundLog().clear();
  }

  void TearDown() override {
    SetSaveFolder({});
    for (auto& mesh : groundMeshes) mesh = nullptr;
  }

  // Flat ground everywhere: every segment kind 1 at height 0.
  static void FlattenCourse() {
    for (GroundSegment& s : gameWorld.segments) {
      s.y = 0;
      s.kind = 1;
    }
  }

  // Presses Enter for one frame, then releases it for the next.
  int PressEnter() {
    KeyScript::enter = true;
    int r = UpdateGameOnce();
    KeyScript::enter = false;
    return r;
  }

  static int UpdateGameOnce() { return UpdateGame(); }

  // Runs frames until the predicate holds; false if it never did.
  template <typename Pred>
  static bool RunUntil(Pred done, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      UpdateGame();
    }
    return done();
  }

  CollisionMesh block_ = MakeGroundBlock();
  LoggingSoundBuffer bgm_{"bgm"}, jump_{"jump"}, sad_{"sad"};
  TempFolder saves_{"quillane-game-test"};
};
