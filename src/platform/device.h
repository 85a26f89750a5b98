// The fixed-function graphics device the game draws through. The constants
// keep the numbering of the fixed-function API the game was designed on, so
// the game code reads the same as its rules. Two implementations: OpenGL
// (gl_device) and a recorder for tests (recording_device).
#pragma once

#include <cstdint>
#include <vector>

#include "core/maths.h"

// Render states.
enum RenderState : uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_LIGHTING = 137,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SCISSORTESTENABLE = 174,
};
// Texture stage states.
enum TextureStageState : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
};
// Sampler states.
enum SamplerState : uint32_t {
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};
// Transform slots.
enum TransformType : uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_WORLD = 256,
};
// Values.
constexpr uint32_t D3DZB_TRUE = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DCMP_GREATER = 5;
constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTEXF_NONE = 0;
constexpr uint32_t D3DTEXF_POINT = 1;
constexpr uint32_t D3DTEXF_LINEAR = 2;
constexpr uint32_t D3DMCS_MATERIAL = 0;
constexpr uint32_t D3DMCS_COLOR1 = 1;
constexpr uint32_t D3DCLEAR_TARGET = 1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 2;
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DPT_TRIANGLEFAN = 6;
constexpr uint32_t D3DLIGHT_DIRECTIONAL = 3;

struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Material {
  ColorValue Diffuse, Ambient, Specular, Emissive;
  float Power = 0;
};

struct Light {
  uint32_t Type = 0;
  ColorValue Diffuse, Specular, Ambient;
  Vec3 Position, Direction;
};

// The vertex the game draws from memory: position, packed ARGB colour, uv.
struct ColorVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(ColorVertex) == 24);

// Mesh vertices as loaded from model files (no vertex colour).
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
};

// One subset per material, drawn by index range.
struct MeshSubset {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangle list
  std::vector<MeshSubset> subsets;
};

// RGBA8 pixels, top row first.
struct ImageData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// A rectangle of the render target in pixels from its top left; right and
// bottom are one past the last column and row.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Opaque handles; 0 is "none".
using MeshHandle = uint32_t;
using TextureHandle = uint32_t;

class Device {
 public:
  virtual ~Device() = default;

  // Resources live until released or until the device goes away.
  virtual MeshHandle CreateMesh(const MeshData& data) = 0;
  virtual void ReleaseMesh(MeshHandle mesh) = 0;
  // mipLevels 0 builds the full chain.
  virtual TextureHandle CreateTexture(const ImageData& image, uint32_t mipLevels) = 0;
  virtual void ReleaseTexture(TextureHandle texture) = 0;

  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual void SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) = 0;
  virtual void SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) = 0;
  virtual void SetTransform(TransformType type, const Matrix& matrix) = 0;
  virtual void SetMaterial(const Material& material) = 0;
  virtual void SetLight(uint32_t index, const Light& light) = 0;
  virtual void LightEnable(uint32_t index, bool enable) = 0;
  virtual void SetTexture(uint32_t stage, TextureHandle texture) = 0;
  virtual void SetFVF(uint32_t fvf) = 0;
  // Draws and clears touch only this rectangle while the scissor test is on.
  virtual void SetScissorRect(const Rect& rect) = 0;

  virtual void DrawSubset(MeshHandle mesh, uint32_t subset) = 0;
  virtual void DrawPrimitiveUP(uint32_t primitiveType, uint32_t primitiveCount,
                               const void* vertices, uint32_t stride) = 0;

  virtual void Clear(uint32_t flags, uint32_t color, float z) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  // Negative when the frame could not be shown.
  virtual int Present() = 0;
  virtual int Reset() = 0;
};

// The one device of the program; null until the window has one.
extern Device* device;
