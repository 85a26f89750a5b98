// The Device on OpenGL 3.3 core. Everything is drawn into a 640 x 480
// target of our own, which Present scales into the window at its own 4:3
// shape, centred between black bars (at 640 x 480 it is copied as it is).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2 in the browser build
#else
#include <epoxy/gl.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/frame_pacer.h"
#include "platform/gl_fixed_function.h"
#include "platform/window.h"

constexpr int kTargetWidth = 640;
constexpr int kTargetHeight = 480;

class GlDevice : public Device {
 public:
  // Needs the window's context current. Null, with a reason in *error, when
  // the target or the shader program cannot be made.
  static std::unique_ptr<GlDevice> Create(Window& window, std::string* error);
  ~GlDevice() override;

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
  void BeginScene() override {}
  void EndScene() override {}
  int Present() override;
  int Reset() override;

  // The 640 x 480 target as drawn so far, RGBA8, top row first; nothing is
  // presented.
  ImageData ReadTarget();
  // What Present would show: the target scaled into the window's back
  // buffer, read back at the window's size, top row first; no swap.
  ImageData ReadWindow();
  // Shows the last drawn picture again, unpaced, without drawing a frame:
  // for a window that needs redrawing while the game stands still.
  void ShowAgain();
  FramePacer& pacer() { return pacer_; }

 private:
  struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<MeshSubset> subsets;
  };
  struct Stage {
    uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
  };
  struct Filters {
    uint32_t min, mag, mip;
  };
  struct GlTexture {
    GLuint name = 0;  // 0 marks a free slot
    bool opaque = false;  // every texel's alpha is 255
  };

  explicit GlDevice(Window& window) : window_(window) {}
  bool Init(std::string* error);
  bool MakeTarget();
  void ApplyStates();
  void BlitToWindow();
  void BindTarget();
  ImageData ReadPixels(GLuint framebuffer, int width, int height);
  void KeepTargetOpaque();
  void ApplyDepth();
  void ApplyBlend();
  void ApplyCull();
  void ApplyFilters();
  void ApplyScissor();
  void PrepareDraw(bool hasVertexColor);
  void FillLighting(FixedFunctionInputs& in) const;
  bool DiffuseAlphaIsOne(bool hasVertexColor) const;
  bool DrawsOpaque(bool hasVertexColor) const;
  void BlendFor(bool hasVertexColor);
  void StreamVertices(const void* vertices, uint32_t bytes, GLintptr* offset);
  const GlTexture* BoundTexture() const;

  Window& window_;
  FramePacer pacer_;
  FixedFunctionProgram program_;
  bool clipControl_ = false;

  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  GlTexture whiteTexture_{0, true};
  GLuint sampler_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  GLsizeiptr streamCapacity_ = 0;
  GLintptr streamOffset_ = 0;

  std::vector<GlMesh> meshes_;    // handle - 1
  std::vector<GlTexture> textures_;  // handle - 1

  // Device state with the fixed-function defaults.
  bool zEnable_ = true, zWrite_ = true, alphaTest_ = false, blend_ = false, lighting_ = true;
  bool glBlend_ = false;  // what GL blends with now; off for draws that cannot show it
  bool scissorTest_ = false;
  Rect scissor_{0, 0, kTargetWidth, kTargetHeight};
  uint32_t srcBlend_ = 2, destBlend_ = 1, cullMode_ = 3;
  uint32_t alphaRef_ = 0, alphaFunc_ = 8, diffuseSource_ = D3DMCS_COLOR1;
  Stage stage_{4, 2, 1, 2, 2, 1};
  Filters filters_{1, 1, 0};
  Matrix world_ = MatrixIdentity(), view_ = MatrixIdentity(), projection_ = MatrixIdentity();
  Material material_{};
  Light lights_[kMaxLights]{};
  bool lightOn_[kMaxLights]{};
  TextureHandle texture_ = 0;
  uint32_t fvf_ = 0;
};
