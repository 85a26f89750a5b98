// A device that draws nothing and remembers every call: tests read the log to
// check what a frame drew, in which order and with which states. The log is
// reserved up front so a recorded frame does not allocate on its own account.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device.h"

enum class CallKind : uint8_t {
  CreateMesh,
  ReleaseMesh,
  CreateTexture,
  ReleaseTexture,
  SetRenderState,
  SetTextureStageState,
  SetSamplerState,
  SetTransform,
  SetMaterial,
  SetLight,
  LightEnable,
  SetTexture,
  SetFVF,
  SetScissorRect,
  DrawSubset,
  DrawPrimitiveUP,
  Clear,
  BeginScene,
  EndScene,
  Present,
  Reset,
};

// One call with its arguments. Which fields mean something depends on kind:
//   CreateMesh/ReleaseMesh: handle.  CreateTexture: handle, value = mip levels.
//   ReleaseTexture: handle.  SetRenderState: state, value.
//   SetTextureStageState/SetSamplerState: stage, state, value.
//   SetTransform: state = transform type, matrix.  SetMaterial: material.
//   SetLight: stage = index, light.  LightEnable: stage = index, value.
//   SetTexture: stage, handle.  SetFVF: value.  SetScissorRect: rect.
//   DrawSubset: handle, value = subset.
//   DrawPrimitiveUP: state = primitive type, value = primitive count,
//     stride, vertices (the first vertexCount, when stride is a ColorVertex).
//   Clear: value = flags, color, z.
struct RecordedCall {
  static constexpr size_t kMaxVertices = 8;

  CallKind kind{};
  uint32_t handle = 0;
  uint32_t stage = 0;
  uint32_t state = 0;
  uint32_t value = 0;
  uint32_t stride = 0;
  uint32_t color = 0;
  float z = 0;
  Matrix matrix;
  Material material;
  Light light;
  Rect rect;
  uint32_t vertexCount = 0;
  ColorVertex vertices[kMaxVertices] = {};
};

class RecordingDevice : public Device {
 public:
  static constexpr uint32_t kStageCount = 8;

  explicit RecordingDevice(size_t reservedCalls = 4096);

  MeshHandle CreateMesh(const MeshData& data) override;
  void ReleaseMesh(MeshHandle mesh) override;
  TextureHandle CreateTexture(const ImageData& image, uint32_t mipLevels) override;
  void ReleaseTexture(TextureHandle texture) override;

  void SetRenderState(RenderState state, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) override;
  void SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) override;
  void SetTransform(TransformType type, const Matrix& matrix) override;
  void SetMaterial(const Material& material) override;
  void SetLight(uint32_t index, const Light& light) override;
  void LightEnable(uint32_t index, bool enable) override;
  void SetTexture(uint32_t stage, TextureHandle texture) override;
  void SetFVF(uint32_t fvf) override;
  void SetScissorRect(const Rect& rect) override;

  void DrawSubset(MeshHandle mesh, uint32_t subset) override;
  void DrawPrimitiveUP(uint32_t primitiveType, uint32_t primitiveCount, const void* vertices,
                       uint32_t stride) override;

  void Clear(uint32_t flags, uint32_t color, float z) override;
  void BeginScene() override;
  void EndScene() override;
  int Present() override;
  int Reset() override;

  // The log, oldest first. ClearLog keeps the current state and resources.
  const std::vector<RecordedCall>& Calls() const { return calls_; }
  void ClearLog() { calls_.clear(); }
  size_t Count(CallKind kind) const;

  // Current state, as the calls so far left it. A render state never set
  // reads as `fallback`.
  uint32_t RenderStateValue(RenderState state, uint32_t fallback = 0) const;
  bool RenderStateWasSet(RenderState state) const;
  TextureHandle BoundTexture(uint32_t stage) const;
  uint32_t Fvf() const { return fvf_; }
  const Rect& ScissorRect() const { return scissor_; }
  const Material& CurrentMaterial() const { return material_; }
  Matrix CurrentTransform(TransformType type) const;

  // Resources: handles count up from 1 and are never reused.
  size_t LiveMeshes() const;
  size_t LiveTextures() const;
  bool IsLiveMesh(MeshHandle mesh) const;
  bool IsLiveTexture(TextureHandle texture) const;
  // What a handle was created from (valid for any handle ever returned).
  const MeshData& MeshOf(MeshHandle mesh) const { return meshes_[mesh - 1]; }
  const ImageData& ImageOf(TextureHandle texture) const { return images_[texture - 1]; }
  uint32_t MipLevelsOf(TextureHandle texture) const { return mipLevels_[texture - 1]; }
  // Releases of a handle that was not live (double release, or handle 0).
  int badReleases = 0;

  // What Present and Reset answer; tests set these to simulate a lost device.
  int presentResult = 0;
  int resetResult = 0;

 private:
  static constexpr uint32_t kStateSlots = 256;

  RecordedCall& Record(CallKind kind);

  std::vector<RecordedCall> calls_;
  uint32_t renderStates_[kStateSlots] = {};
  bool renderStateSet_[kStateSlots] = {};
  TextureHandle textures_[kStageCount] = {};
  Matrix view_, projection_, world_;
  Material material_;
  uint32_t fvf_ = 0;
  Rect scissor_;
  std::vector<MeshData> meshes_;
  std::vector<bool> meshLive_;
  std::vector<ImageData> images_;
  std::vector<uint32_t> mipLevels_;
  std::vector<bool> textureLive_;
};
