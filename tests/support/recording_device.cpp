/*
 * Every overridden Device call appends a RecordedCall through Record and fills in its arguments.
 * Some calls also update a mirror of current state that the query methods read: render states
 * below 256, textures of stages below 8, the view, projection and world transforms, material, FVF
 * and scissor. Meshes and textures go into parallel vectors indexed by handle minus one, each with
 * a live flag that release clears. So a handle is never reused, and releasing a handle that is not
 * live only increments badReleases.
 */
#include "support/recording_device.h"

#include <algorithm>
#include <cstring>

// Reserving keeps emplace_back from reallocating until more than reservedCalls calls are logged.
RecordingDevice::RecordingDevice(size_t reservedCalls) { calls_.reserve(reservedCalls); }

// The new call is value-initialized, so fields its kind does not use stay 0. The returned
// reference is good only until the next Record, which may reallocate the log.
RecordedCall& RecordingDevice::Record(CallKind kind) {
  RecordedCall& call = calls_.emplace_back();
  call.kind = kind;
  return call;
}

// The handle is the store's size after the push: the first mesh gets 1, the next 2, and MeshOf
// reads index handle − 1.
MeshHandle RecordingDevice::CreateMesh(const MeshData& data) {
  meshes_.push_back(data);
  meshLive_.push_back(true);
  const auto handle = static_cast<MeshHandle>(meshes_.size());
  Record(CallKind::CreateMesh).handle = handle;
  return handle;
}

// The release is logged before the check, so a bad one shows in the log as well as in badReleases.
// A released mesh's data stays stored for MeshOf.
void RecordingDevice::ReleaseMesh(MeshHandle mesh) {
  Record(CallKind::ReleaseMesh).handle = mesh;
  if (!IsLiveMesh(mesh)) {
    ++badReleases;
    return;
  }
  meshLive_[mesh - 1] = false;
}

TextureHandle RecordingDevice::CreateTexture(const ImageData& image, uint32_t mipLevels) {
  images_.push_back(image);
  mipLevels_.push_back(mipLevels);
  textureLive_.push_back(true);
  const auto handle = static_cast<TextureHandle>(images_.size());
  RecordedCall& call = Record(CallKind::CreateTexture);
  call.handle = handle;
  call.value = mipLevels;
  return handle;
}

void RecordingDevice::ReleaseTexture(TextureHandle texture) {
  Record(CallKind::ReleaseTexture).handle = texture;
  if (!IsLiveTexture(texture)) {
    ++badReleases;
    return;
  }
  textureLive_[texture - 1] = false;
}

// Only states below 256 are mirrored. A higher state is logged, but RenderStateValue returns the
// fallback for it.
void RecordingDevice::SetRenderState(RenderState state, uint32_t value) {
  RecordedCall& call = Record(CallKind::SetRenderState);
  call.state = state;
  call.value = value;
  if (state < kStateSlots) {
    renderStates_[state] = value;
    renderStateSet_[state] = true;
  }
}

// Texture stage and sampler states are only logged; no query reads them back.
void RecordingDevice::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) {
  RecordedCall& call = Record(CallKind::SetTextureStageState);
  call.stage = stage;
  call.state = type;
  call.value = value;
}

void RecordingDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
  RecordedCall& call = Record(CallKind::SetSamplerState);
  call.stage = sampler;
  call.state = type;
  call.value = value;
}

// Any other transform type is only logged, and CurrentTransform reports world for it.
void RecordingDevice::SetTransform(TransformType type, const Matrix& matrix) {
  RecordedCall& call = Record(CallKind::SetTransform);
  call.state = type;
  call.matrix = matrix;
  if (type == D3DTS_VIEW) view_ = matrix;
  if (type == D3DTS_PROJECTION) projection_ = matrix;
  if (type == D3DTS_WORLD) world_ = matrix;
}

void RecordingDevice::SetMaterial(const Material& material) {
  Record(CallKind::SetMaterial).material = material;
  material_ = material;
}

void RecordingDevice::SetLight(uint32_t index, const Light& light) {
  RecordedCall& call = Record(CallKind::SetLight);
  call.stage = index;
  call.light = light;
}

void RecordingDevice::LightEnable(uint32_t index, bool enable) {
  RecordedCall& call = Record(CallKind::LightEnable);
  call.stage = index;
  call.value = enable ? 1 : 0;
}

void RecordingDevice::SetTexture(uint32_t stage, TextureHandle texture) {
  RecordedCall& call = Record(CallKind::SetTexture);
  call.stage = stage;
  call.handle = texture;
  // Stages 8 and up are only logged, and BoundTexture returns 0 for them.
  if (stage < kStageCount) textures_[stage] = texture;
}

void RecordingDevice::SetFVF(uint32_t fvf) {
  Record(CallKind::SetFVF).value = fvf;
  fvf_ = fvf;
}

void RecordingDevice::SetScissorRect(const Rect& rect) {
  Record(CallKind::SetScissorRect).rect = rect;
  scissor_ = rect;
}

void RecordingDevice::DrawSubset(MeshHandle mesh, uint32_t subset) {
  RecordedCall& call = Record(CallKind::DrawSubset);
  call.handle = mesh;
  call.value = subset;
}

// Vertices a primitive call reads, for the primitive types the game uses.
static uint32_t VerticesOf(uint32_t primitiveType, uint32_t primitiveCount) {
  switch (primitiveType) {
    case 4:  // triangle list
      return primitiveCount * 3;
    case 5:  // triangle strip
    case D3DPT_TRIANGLEFAN:
      return primitiveCount + 2;
    default:
      return 0;
  }
}

// Vertices are copied only when the stride is a ColorVertex's size and a pointer is given, and at
// most 8 are kept: a list of 3 triangles needs 9, but only 8 are stored, with vertexCount 8.
void RecordingDevice::DrawPrimitiveUP(uint32_t primitiveType, uint32_t primitiveCount,
                                      const void* vertices, uint32_t stride) {
  RecordedCall& call = Record(CallKind::DrawPrimitiveUP);
  call.state = primitiveType;
  call.value = primitiveCount;
  call.stride = stride;
  if (stride != sizeof(ColorVertex) || vertices == nullptr) return;
  const uint32_t count =
      std::min<uint32_t>(VerticesOf(primitiveType, primitiveCount), RecordedCall::kMaxVertices);
  std::memcpy(call.vertices, vertices, count * sizeof(ColorVertex));
  call.vertexCount = count;
}

void RecordingDevice::Clear(uint32_t flags, uint32_t color, float z) {
  RecordedCall& call = Record(CallKind::Clear);
  call.value = flags;
  call.color = color;
  call.z = z;
}

void RecordingDevice::BeginScene() { Record(CallKind::BeginScene); }
void RecordingDevice::EndScene() { Record(CallKind::EndScene); }

int RecordingDevice::Present() {
  Record(CallKind::Present);
  return presentResult;
}

int RecordingDevice::Reset() {
  Record(CallKind::Reset);
  return resetResult;
}

// Scans the whole log; after ClearLog it counts only later calls.
size_t RecordingDevice::Count(CallKind kind) const {
  return static_cast<size_t>(std::count_if(
      calls_.begin(), calls_.end(), [kind](const RecordedCall& c) { return c.kind == kind; }));
}

uint32_t RecordingDevice::RenderStateValue(RenderState state, uint32_t fallback) const {
  if (state >= kStateSlots || !renderStateSet_[state]) return fallback;
  return renderStates_[state];
}

bool RecordingDevice::RenderStateWasSet(RenderState state) const {
  return state < kStateSlots && renderStateSet_[state];
}

TextureHandle RecordingDevice::BoundTexture(uint32_t stage) const {
  return stage < kStageCount ? textures_[stage] : 0;
}

Matrix RecordingDevice::CurrentTransform(TransformType type) const {
  if (type == D3DTS_VIEW) return view_;
  if (type == D3DTS_PROJECTION) return projection_;
  return world_;
}

size_t RecordingDevice::LiveMeshes() const {
  return static_cast<size_t>(std::count(meshLive_.begin(), meshLive_.end(), true));
}

size_t RecordingDevice::LiveTextures() const {
  return static_cast<size_t>(std::count(textureLive_.begin(), textureLive_.end(), true));
}

// Handle 0, handles never returned and released handles are all rejected. The live flag for a
// handle sits at index handle − 1.
bool RecordingDevice::IsLiveMesh(MeshHandle mesh) const {
  return mesh != 0 && mesh <= meshLive_.size() && meshLive_[mesh - 1];
}

bool RecordingDevice::IsLiveTexture(TextureHandle texture) const {
  return texture != 0 && texture <= textureLive_.size() && textureLive_[texture - 1];
}
