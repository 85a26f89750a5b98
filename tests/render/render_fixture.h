// A recording device in place of the real one, every model slot filled with a
// one-subset stand-in whose mesh handle names it, and a fresh world. Tests
// replay the device log into the list of models drawn, each with the world
// matrix, material, texture and render states in force at its draw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "support/recording_device.h"
#include "render/scene_placement.h"

struct DrawnModel {
  std::string name;
  Matrix world;
  Material material;
  TextureHandle texture = 0;
  uint32_t lighting = 0, zWrite = 1, alphaTest = 0, alphaRef = 0, alphaFunc = 0;
  uint32_t destBlend = 0, diffuseSource = D3DMCS_COLOR1, cullMode = D3DCULL_NONE;
};

inline float TranslationX(const Matrix& m) { return m.m[3][0]; }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDevice_ = device;
    device = &recorder;
    gameWorld = GameWorld{};
    sceneMatrices = SceneMatrices{};
    FillSlots();
    recorder.ClearLog();
  }

  void TearDown() override {
    for (auto& [name, slot] : slots_) *slot = MeshModel{};
    cloudTexture = 0;
    device = previousDevice_;
  }

  // Every draw of the log, with the state the calls before it left.
  std::vector<DrawnModel> Draws() const {
    std::vector<DrawnModel> draws;
    DrawnModel state;
    for (const RecordedCall& call : recorder.Calls()) Replay(call, state, draws);
    return draws;
  }

  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const DrawnModel& draw : Draws()) names.push_back(draw.name);
    return names;
  }

  std::string NameOf(MeshHandle mesh) const {
    for (const auto& [name, slot] : slots_)
      if (slot->mesh == mesh) return name;
    return "?";
  }

  // The distinct colour each stand-in's one material carries.
  static Material MaterialFor(int index) {
    Material material;
    material.Diffuse = {0.01f * index, 0.5f, 0.25f, 0.8f};
    material.Ambient = material.Diffuse;
    material.Specular = {0.1f, 0.2f, 0.3f, 1};
    material.Emissive = {0.05f, 0.05f, 0.05f, 0};
    material.Power = 4;
    return material;
  }

  RecordingDevice recorder;

 private:
  void FillSlots() {
    slots_ = {
        {"body", &bodyModel},
        {"leftHand", &leftHandModel},
        {"rightHand", &rightHandModel},
        {"nose", &noseModel},
        {"muffler", &mufflerModel},
        {"bucket", &bucketModel},
        {"title1", &title1Model},
        {"title2", &title2Model},
        {"push", &pushModel},
        {"enter", &enterModel},
        {"meter", &meterModel},
        {"hiScoreLabel", &hiScoreLabelModel},
        {"scoreLabel", &scoreLabelModel},
        {"gameOver", &gameOverModel},
        {"board", &boardModel},
        {"sky", &skyModel},
        {"bg1Mountain1", &bg1Mountain1Model},
        {"bg1Mountain2", &bg1Mountain2Model},
        {"bg2Sky", &bg2SkyModel},
        {"bg2Mountain", &bg2MountainModel},
        {"bg3Sea", &bg3SeaModel},
        {"bg4Sky", &bg4SkyModel},
        {"bg4Mountain", &bg4MountainModel},
        {"bg4Snow", &bg4SnowModel},
    };
    for (int d = 0; d < 10; ++d) slots_.emplace_back("digit" + std::to_string(d), &digitModels[d]);
    for (int k = 1; k <= 4; ++k)
      slots_.emplace_back("ground" + std::to_string(k), &groundModels[k]);
    // Kind 5 has no model in the game: its slot stays empty here too.
    for (int k : {1, 2, 3, 4, 6})
      slots_.emplace_back("decoration" + std::to_string(k), &decorationModels[k]);
    int index = 0;
    for (auto& [name, slot] : slots_) {
      slot->mesh = recorder.CreateMesh(MeshData{});
      slot->materialCount = 1;
      slot->materials = {MaterialFor(++index)};
      slot->textures = {recorder.CreateTexture(ImageData{}, 0)};
    }
    cloudTexture = recorder.CreateTexture(ImageData{}, 1);
  }

  void Replay(const RecordedCall& call, DrawnModel& state, std::vector<DrawnModel>& draws) const {
    switch (call.kind) {
      case CallKind::SetTransform:
        if (call.state == D3DTS_WORLD) state.world = call.matrix;
        break;
      case CallKind::SetMaterial:
        state.material = call.material;
        break;
      case CallKind::SetTexture:
        if (call.stage == 0) state.texture = call.handle;
        break;
      case CallKind::SetRenderState:
        SetState(call.state, call.value, state);
        break;
      case CallKind::DrawSubset:
        state.name = NameOf(call.handle);
        draws.push_back(state);
        break;
      default:
        break;
    }
  }

  static void SetState(uint32_t renderState, uint32_t value, DrawnModel& state) {
    switch (renderState) {
      case D3DRS_LIGHTING:
        state.lighting = value;
        break;
      case D3DRS_ZWRITEENABLE:
        state.zWrite = value;
        break;
      case D3DRS_ALPHATESTENABLE:
        state.alphaTest = value;
        break;
      case D3DRS_ALPHAREF:
        state.alphaRef = value;
        break;
      case D3DRS_ALPHAFUNC:
        state.alphaFunc = value;
        break;
      case D3DRS_DESTBLEND:
        state.destBlend = value;
        break;
      case D3DRS_DIFFUSEMATERIALSOURCE:
        state.diffuseSource = value;
        break;
      case D3DRS_CULLMODE:
        state.cullMode = value;
        break;
      default:
        break;
    }
  }

  Device* previousDevice_ = nullptr;
  std::vector<std::pair<std::string, MeshModel*>> slots_;
};
