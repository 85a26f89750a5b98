// A recording device in place of the real one, every model slot filled with a
// one-subset stand-in named by its model's file (Body, No_7, kusaari, ...), and a fresh world. Tests
// replay the device log into the list of models drawn, each with the world
// matrix, material, texture and render states in force at its draw.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
  uint32_t scissorTest = 0;
  Rect scissor;
  uint32_t mipFilter = D3DTEXF_LINEAR;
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

  // The group of the model a stand-in of that name stands for.
  static ModelGroup GroupOf(const std::string& name) {
    for (const ManifestModel& model : kManifestModels)
      if (std::filesystem::path(model.file).stem() == name) return model.group;
    ADD_FAILURE() << "no model named " << name;
    return ModelGroup::Snowman;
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
  // Every slot the catalogue loads, named by its model's file.
  void FillSlots() {
    slots_.clear();
    for (const ModelSlot& slot : kModelSlots)
      slots_.emplace_back(std::filesystem::path(ModelPath(slot.id)).stem().string(), slot.model);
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
      case CallKind::SetScissorRect:
        state.scissor = call.rect;
        break;
      case CallKind::SetSamplerState:
        if (call.state == D3DSAMP_MIPFILTER) state.mipFilter = call.value;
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
      case D3DRS_SCISSORTESTENABLE:
        state.scissorTest = value;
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
