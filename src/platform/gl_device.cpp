/*
 * Carries out the fixed-function device on OpenGL with one shader program. Render, stage, light
 * and transform states are kept in fields; PrepareDraw turns them into uniforms at each draw,
 * while depth, blend, cull, scissor and filter states go to GL as soon as they are set. All
 * drawing lands in a fixed-size offscreen framebuffer, and Present blits it letterboxed to the
 * window, waits on the frame pacer, swaps, and binds the target again. Meshes and textures sit in
 * vectors whose handle is the slot index plus one, with released slots reused. Vertices drawn from
 * memory stream through one shared buffer that is orphaned when full.
 */
#include "platform/gl_device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/letterbox.h"
#include "platform/mip_chain.h"

namespace {

// Fixed-function numbers the game does not name itself.
constexpr uint32_t kZbFalse = 0;
// Cull numbers: 1 keeps every face; 2 and 3 name the screen winding to throw away, clockwise and
// counter-clockwise.
constexpr uint32_t kCullNone = 1, kCullClockwise = 2;
// Stage operations that pass one argument through unchanged.
constexpr uint32_t kOpSelectArg1 = 2, kOpSelectArg2 = 3;
// Vertex-format bits that LayoutOf needs for its offsets: the normal is read, point size and
// specular are only stepped over.
constexpr uint32_t kFvfNormal = 0x010, kFvfPointSize = 0x020, kFvfSpecular = 0x080;
// The texture coordinate set count sits in bits 8 to 11 of the vertex format.
constexpr uint32_t kFvfTexCountMask = 0xF00, kFvfTexCountShift = 8;

// Starting size of the shared stream buffer; StreamVertices raises it for a larger draw.
constexpr GLsizeiptr kStreamBytes = 64 * 1024;
// Each streamed draw starts on a 16-byte boundary.
constexpr GLintptr kStreamAlign = 16;
// Bounds DrainErrors so a context that keeps reporting errors cannot hold it in a loop.
constexpr int kErrorDrainLimit = 16;

#ifdef __EMSCRIPTEN__
// WebGL 2 takes no GL_BGRA size: the four bytes go as they lie and the
// vertex shader swaps red and blue.
constexpr GLint kPackedColorSize = 4;
#else
// GL_BGRA as the size makes GL take the four bytes as B, G, R, A, so the shader receives red
// first.
constexpr GLint kPackedColorSize = GL_BGRA;
#endif

// Indexed by the fixed-function blend numbers, 1 (zero) to 11.
constexpr GLenum kBlendFactors[] = {
    GL_ONE,
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
};

// Index 0 names no fixed-function factor and, like any number past the table, gives one; 5 gives
// GL_SRC_ALPHA.
GLenum BlendFactor(uint32_t blend) {
  return blend < std::size(kBlendFactors) ? kBlendFactors[blend] : GL_ONE;
}

// Vertices for a primitive count; 0 for a type we do not draw.
uint32_t VertexCount(uint32_t type, uint32_t primitives, GLenum* mode) {
  // A list of 4 triangles takes 12 vertices, a strip or fan of 4 takes 6, a line strip of 4 takes
  // 5.
  switch (type) {
    case 1:
      *mode = GL_POINTS;
      return primitives;
    case 2:
      *mode = GL_LINES;
      return primitives * 2;
    case 3:
      *mode = GL_LINE_STRIP;
      return primitives + 1;
    case 4:
      *mode = GL_TRIANGLES;
      return primitives * 3;
    case 5:
      *mode = GL_TRIANGLE_STRIP;
      return primitives + 2;
    case 6:
      *mode = GL_TRIANGLE_FAN;
      return primitives + 2;
    default:
      // An unknown type leaves mode as it was, and DrawPrimitiveUP then skips the draw.
      return 0;
  }
}

// Byte size and attribute offsets of one streamed vertex; -1 marks a part the format lacks. Size
// starts at 12 for the xyz position every format carries.
struct StreamLayout {
  uint32_t size = 12;
  int normal = -1, color = -1, uv = -1;
};

// Offsets follow the fixed vertex order: position, normal, point size, diffuse, specular, texture
// coordinates. XYZ, DIFFUSE and TEX1 give colour at 12, uv at 16 and size 24, matching
// ColorVertex.
StreamLayout LayoutOf(uint32_t fvf) {
  StreamLayout layout;
  if (fvf & kFvfNormal) {
    layout.normal = static_cast<int>(layout.size);
    layout.size += 12;
  }
  if (fvf & kFvfPointSize) layout.size += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    layout.color = static_cast<int>(layout.size);
    layout.size += 4;
  }
  if (fvf & kFvfSpecular) layout.size += 4;
  // Only the first coordinate set is read, so only its 8 bytes count; further sets lie past every
  // offset used.
  if ((fvf & kFvfTexCountMask) >> kFvfTexCountShift >= 1) {
    layout.uv = static_cast<int>(layout.size);
    layout.size += 8;
  }
  return layout;
}

// Filters above point (anisotropic and the rest) filter linearly.
GLenum MinFilter(uint32_t min, uint32_t mip) {
  const bool linear = min > D3DTEXF_POINT;
  // No mip filter samples level 0 alone; a point mip filter picks the nearest level, linear and
  // above blend two.
  if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Attribute and index offsets are passed as pointers into the bound buffer.
const void* ByteOffset(GLintptr offset) { return reinterpret_cast<const void*>(offset); }

// Clears pending errors so a later glGetError reports only the calls made after it.
void DrainErrors() {
  for (int i = 0; i < kErrorDrainLimit && glGetError() != GL_NO_ERROR; ++i) {
  }
}

void CopyColor(const ColorValue& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Reads every fourth byte, the alpha; an image with no pixels counts as opaque.
bool AllOpaque(const ImageData& image) {
  for (size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return false;
  }
  return true;
}

// One level per halving of the larger side down to 1: 256 x 64 gives 256, 128, 64, 32, 16, 8, 4,
// 2, 1, so 9.
int FullMipCount(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

// Points the slot at the buffer then bound to GL_ARRAY_BUFFER, at the given byte offset, and
// records it in the bound VAO.
void Attribute(GLuint slot, GLint size, GLenum type, GLboolean normalise, uint32_t stride,
               GLintptr offset) {
  glEnableVertexAttribArray(slot);
  glVertexAttribPointer(slot, size, type, normalise, static_cast<GLsizei>(stride),
                        ByteOffset(offset));
}

// Expects the stream VAO and stream buffer bound, as DrawPrimitiveUP arranges, since the pointers
// are stored in that VAO.
void PointStreamAttributes(const StreamLayout& layout, GLintptr offset, uint32_t stride) {
  Attribute(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, offset);
  // Missing parts fall back to the generic values: a zero normal, no colour.
  if (layout.normal >= 0) {
    Attribute(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, offset + layout.normal);
  } else {
    glDisableVertexAttribArray(kAttribNormal);
  }
  if (layout.color >= 0) {
    // Packed ARGB lies in memory as B, G, R, A.
    Attribute(kAttribColor, kPackedColorSize, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset + layout.color);
  } else {
    glDisableVertexAttribArray(kAttribColor);
  }
  if (layout.uv >= 0) {
    Attribute(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, offset + layout.uv);
  } else {
    glDisableVertexAttribArray(kAttribUv);
  }
}

}  // namespace

// Returns null when Init fails; the partly built device is then destroyed together with the GL
// names it made.
std::unique_ptr<GlDevice> GlDevice::Create(Window& window, std::string* error) {
  std::unique_ptr<GlDevice> device(new GlDevice(window));
  if (!device->Init(error)) return nullptr;
  return device;
}

// Builds in the order draws rely on: clip control, program, target, white texture, sampler on unit
// 0, stream buffers, then the states.
bool GlDevice::Init(std::string* error) {
#ifdef __EMSCRIPTEN__
  clipControl_ = false;  // WebGL 2 has none: the shader remaps depth
#else
  // Zero-to-one depth clipping matches the fixed-function projection; without it, PrepareDraw asks
  // the shader to remap depth.
  clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  if (clipControl_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
#endif
  if (!program_.Build(error)) return false;
  if (!MakeTarget()) {
    if (error != nullptr) *error = "the 640 x 480 render target is not supported";
    return false;
  }
  // A white 1 x 1 texture stands in whenever no real texture is bound, so the shader always has
  // something to sample.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_.name);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_.name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // MAX_LEVEL 0 keeps a texture with no mip levels complete under a mipmapping filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // One sampler object on unit 0 carries the filter states for every texture.
  glGenSamplers(1, &sampler_);
  glBindSampler(0, sampler_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // The stream store is allocated once here; StreamVertices fills it and orphans it.
  streamCapacity_ = kStreamBytes;
  glBufferData(GL_ARRAY_BUFFER, streamCapacity_, nullptr, GL_STREAM_DRAW);
  program_.Use();
  // Sends the defaults held in the state fields so GL agrees with them from the start.
  ApplyStates();
#ifndef __EMSCRIPTEN__
  // A software rasteriser compiles its copy to the window on the first blit.
  // Done now, without a swap, that happens while the program still reads its
  // files rather than in the first frame; nothing of it is seen.
  BlitToWindow();
  // The blit left the window framebuffer bound; drawing goes back to the target.
  BindTarget();
#endif
  return true;
}

// A colour and a 16-bit depth renderbuffer of the target's size on one framebuffer, left bound;
// false when the driver cannot combine them.
bool GlDevice::MakeTarget() {
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTargetWidth, kTargetHeight);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kTargetWidth, kTargetHeight);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  glViewport(0, 0, kTargetWidth, kTargetHeight);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Sends every cached state to GL; Init and Reset call it when GL may not match the fields.
void GlDevice::ApplyStates() {
  ApplyScissor();
  glDisable(GL_DITHER);
  // LEQUAL lets a pass drawn again at the same depth pass the test.
  glDepthFunc(GL_LEQUAL);
  ApplyDepth();
  ApplyBlend();
  ApplyCull();
  ApplyFilters();
  KeepTargetOpaque();
}

// Deletes every slot, released ones included; their names are 0, which GL ignores.
GlDevice::~GlDevice() {
  for (GlMesh& mesh : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }
  for (GlTexture& texture : textures_) glDeleteTextures(1, &texture.name);
  glDeleteTextures(1, &whiteTexture_.name);
  glDeleteSamplers(1, &sampler_);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colorBuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

// ---- Resources

MeshHandle GlDevice::CreateMesh(const MeshData& data) {
  // Everything is checked before any GL object is made: no vertices, an index past the vertices or
  // a subset past the indices gives 0 with nothing created.
  const size_t vertexCount = data.vertices.size();
  if (vertexCount == 0) return 0;
  for (uint32_t index : data.indices) {
    if (index >= vertexCount) return 0;
  }
  for (const MeshSubset& subset : data.subsets) {
    // Widened so firstIndex plus indexCount cannot wrap around.
    if (uint64_t{subset.firstIndex} + subset.indexCount > data.indices.size()) return 0;
  }
  GlMesh mesh;
  mesh.subsets = data.subsets;
  // The VAO records the index buffer and the attribute pointers, so DrawSubset only has to bind
  // it.
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  const uint32_t stride = sizeof(MeshVertex);
  Attribute(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshVertex, position));
  Attribute(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshVertex, normal));
  // No colour attribute: mesh draws pass hasVertexColor false.
  Attribute(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, offsetof(MeshVertex, u));
  // Unbinding keeps later element-buffer binds from changing this mesh's VAO.
  glBindVertexArray(0);

  // A slot whose vao is 0 was released and is reused; the handle is the slot index plus one, so
  // the first mesh gets 1 and 0 stays free for none.
  auto free =
      std::find_if(meshes_.begin(), meshes_.end(), [](const GlMesh& m) { return m.vao == 0; });
  if (free == meshes_.end()) free = meshes_.insert(meshes_.end(), GlMesh{});
  *free = std::move(mesh);
  return static_cast<MeshHandle>(free - meshes_.begin() + 1);
}

void GlDevice::ReleaseMesh(MeshHandle handle) {
  // Zero, out-of-range and already released handles are ignored.
  if (handle == 0 || handle > meshes_.size()) return;
  GlMesh& mesh = meshes_[handle - 1];
  if (mesh.vao == 0) return;
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  mesh = GlMesh{};
}

// Each mip level is built here with HalveImage from the level above it, not generated by GL.
TextureHandle GlDevice::CreateTexture(const ImageData& image, uint32_t mipLevels) {
  if (image.width <= 0 || image.height <= 0) return 0;
  if (image.rgba.size() != size_t{4} * size_t(image.width) * size_t(image.height)) return 0;
  const int full = FullMipCount(image.width, image.height);
  // A request past the full chain is capped: 12 levels asked of 256 x 64 gives 9.
  const int levels = mipLevels == 0 ? full : static_cast<int>(std::min<uint32_t>(mipLevels, full));
  DrainErrors();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The rows are tight RGBA8 with no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // MAX_LEVEL stops sampling at the last level made, so a short chain stays complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  ImageData level;
  const ImageData* previous = &image;
  for (int i = 1; i < levels; ++i) {
    level = HalveImage(*previous);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
    // previous moves to the level just made, so each level is built from the one above.
    previous = &level;
  }
  // An error anywhere in the upload drops the texture and returns 0.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  // Slots with name 0 are reused, handles numbered as for meshes.
  auto free = std::find_if(textures_.begin(), textures_.end(),
                           [](const GlTexture& t) { return t.name == 0; });
  if (free == textures_.end()) free = textures_.insert(textures_.end(), GlTexture{});
  // Averaging opaque texels gives opaque texels, so the level 0 decides.
  *free = GlTexture{texture, AllOpaque(image)};
  return static_cast<TextureHandle>(free - textures_.begin() + 1);
}

// Releasing the bound texture also unbinds it, so drawing falls back to white rather than to
// whatever later takes the slot.
void GlDevice::ReleaseTexture(TextureHandle handle) {
  if (handle == 0 || handle > textures_.size() || textures_[handle - 1].name == 0) return;
  glDeleteTextures(1, &textures_[handle - 1].name);
  textures_[handle - 1] = GlTexture{};
  if (texture_ == handle) texture_ = 0;
}

// ---- State

void GlDevice::SetRenderState(RenderState state, uint32_t value) {
  // Alpha test, lighting and diffuse source are only stored for PrepareDraw at the next draw; the
  // rest go to GL at once. States not listed are ignored.
  switch (state) {
    case D3DRS_ZENABLE:
      zEnable_ = value != kZbFalse;
      ApplyDepth();
      break;
    case D3DRS_ZWRITEENABLE:
      zWrite_ = value != 0;
      ApplyDepth();
      break;
    case D3DRS_ALPHATESTENABLE:
      alphaTest_ = value != 0;
      break;
    case D3DRS_SRCBLEND:
      srcBlend_ = value;
      ApplyBlend();
      break;
    case D3DRS_DESTBLEND:
      destBlend_ = value;
      ApplyBlend();
      break;
    case D3DRS_CULLMODE:
      cullMode_ = value;
      ApplyCull();
      break;
    case D3DRS_ALPHAREF:
      // Only the low byte is kept: 0x1FF becomes 255.
      alphaRef_ = value & 0xFF;
      break;
    case D3DRS_ALPHAFUNC:
      alphaFunc_ = value;
      break;
    case D3DRS_ALPHABLENDENABLE:
      blend_ = value != 0;
      ApplyBlend();
      break;
    case D3DRS_LIGHTING:
      lighting_ = value != 0;
      break;
    case D3DRS_DIFFUSEMATERIALSOURCE:
      diffuseSource_ = value;
      break;
    case D3DRS_SCISSORTESTENABLE:
      scissorTest_ = value != 0;
      ApplyScissor();
      break;
  }
}

void GlDevice::SetScissorRect(const Rect& rect) {
  scissor_ = rect;
  ApplyScissor();
}

// For a target H rows high, a rect from top 10 to bottom 50 starts at row H - 50 counted from the
// bottom; an inverted rect gets zero size.
void GlDevice::ApplyScissor() {
  if (!scissorTest_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // The target's rows count from the top here and from the bottom in OpenGL.
  const GLsizei width = std::max(0, scissor_.right - scissor_.left);
  const GLsizei height = std::max(0, scissor_.bottom - scissor_.top);
  glScissor(scissor_.left, kTargetHeight - scissor_.bottom, width, height);
}

void GlDevice::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) {
  // Only stage 0 is kept; the shader models a single stage.
  if (stage != 0) return;
  switch (type) {
    case D3DTSS_COLOROP:
      stage_.colorOp = value;
      break;
    case D3DTSS_COLORARG1:
      stage_.colorArg1 = value;
      break;
    case D3DTSS_COLORARG2:
      stage_.colorArg2 = value;
      break;
    case D3DTSS_ALPHAOP:
      stage_.alphaOp = value;
      break;
    case D3DTSS_ALPHAARG1:
      stage_.alphaArg1 = value;
      break;
    case D3DTSS_ALPHAARG2:
      stage_.alphaArg2 = value;
      break;
  }
}

void GlDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
  // Only sampler 0 exists; any change rewrites both filters on the shared sampler object.
  if (sampler != 0) return;
  switch (type) {
    case D3DSAMP_MAGFILTER:
      filters_.mag = value;
      break;
    case D3DSAMP_MINFILTER:
      filters_.min = value;
      break;
    case D3DSAMP_MIPFILTER:
      filters_.mip = value;
      break;
  }
  ApplyFilters();
}

// Kept until the next draw; other slots are ignored.
void GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
  switch (type) {
    case D3DTS_WORLD:
      world_ = matrix;
      break;
    case D3DTS_VIEW:
      view_ = matrix;
      break;
    case D3DTS_PROJECTION:
      projection_ = matrix;
      break;
  }
}

void GlDevice::SetMaterial(const Material& material) { material_ = material; }

// Indices at or past kMaxLights are ignored, here and in LightEnable.
void GlDevice::SetLight(uint32_t index, const Light& light) {
  if (index < kMaxLights) lights_[index] = light;
}

void GlDevice::LightEnable(uint32_t index, bool enable) {
  if (index < kMaxLights) lightOn_[index] = enable;
}

// The handle is checked only at draw time, in BoundTexture.
void GlDevice::SetTexture(uint32_t stage, TextureHandle texture) {
  if (stage == 0) texture_ = texture;
}

void GlDevice::SetFVF(uint32_t fvf) { fvf_ = fvf; }

// Alpha writes stay off, so the target's alpha keeps the 1 that Clear writes.
void GlDevice::KeepTargetOpaque() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); }

void GlDevice::ApplyDepth() {
  if (zEnable_) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // The mask is set even with the test off; GL writes no depth while the test is disabled.
  glDepthMask(zWrite_ ? GL_TRUE : GL_FALSE);
}

void GlDevice::ApplyBlend() {
  // glBlend_ records what GL now has, which BlendFor may later turn off for an opaque draw.
  glBlend_ = blend_;
  if (blend_) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  glBlendFunc(BlendFactor(srcBlend_), BlendFactor(destBlend_));
}

void GlDevice::ApplyCull() {
  if (cullMode_ == kCullNone) {
    glDisable(GL_CULL_FACE);
    return;
  }
  // The mode names the winding on screen that is thrown away.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Culling clockwise faces makes counter-clockwise ones the front, and the other way round.
  glFrontFace(cullMode_ == kCullClockwise ? GL_CCW : GL_CW);
}

void GlDevice::ApplyFilters() {
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                      static_cast<GLint>(MinFilter(filters_.min, filters_.mip)));
  // Magnification has no mip choice: linear above point, nearest otherwise.
  const GLenum mag = filters_.mag > D3DTEXF_POINT ? GL_LINEAR : GL_NEAREST;
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag));
}

// Zero, out-of-range and released handles give the white texture.
const GlDevice::GlTexture* GlDevice::BoundTexture() const {
  if (texture_ == 0 || texture_ > textures_.size() || textures_[texture_ - 1].name == 0) {
    return &whiteTexture_;
  }
  return &textures_[texture_ - 1];
}

// ---- Drawing

void GlDevice::FillLighting(FixedFunctionInputs& in) const {
  CopyColor(material_.Diffuse, in.materialDiffuse);
  CopyColor(material_.Ambient, in.materialAmbient);
  CopyColor(material_.Emissive, in.materialEmissive);
  // Ambient of all enabled lights adds into one term; each enabled light takes the next shader
  // slot, so the slots have no gaps. Only the direction is used, so every light shines as
  // directional.
  for (int i = 0; i < kMaxLights; ++i) {
    if (!lightOn_[i]) continue;
    const Light& light = lights_[i];
    in.ambientLight[0] += light.Ambient.r;
    in.ambientLight[1] += light.Ambient.g;
    in.ambientLight[2] += light.Ambient.b;
    // Lights live in world space; the shader lights in camera space.
    Vec3 toward = Normalize(TransformNormal(light.Direction, view_)) * -1.0f;
    // Negated above so it points from the surface toward the light.
    const int n = in.lightCount++;
    in.lightToward[n][0] = toward.x;
    in.lightToward[n][1] = toward.y;
    in.lightToward[n][2] = toward.z;
    in.lightDiffuse[n][0] = light.Diffuse.r;
    in.lightDiffuse[n][1] = light.Diffuse.g;
    in.lightDiffuse[n][2] = light.Diffuse.b;
  }
}

// Runs after the VAO is bound and before the draw call: gathers every stored state into one
// upload, sets blending, and binds the texture to unit 0.
void GlDevice::PrepareDraw(bool hasVertexColor) {
  FixedFunctionInputs in;
  in.worldView = MatrixMultiply(world_, view_);
  in.projection = projection_;
  // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
  in.normalMatrix = MatrixTranspose(MatrixInverse(in.worldView));
  in.lighting = lighting_;
  in.hasVertexColor = hasVertexColor;
  // The vertex colour replaces the material diffuse only when the vertex has one and the source
  // asks for colour 1.
  in.diffuseFromVertex = hasVertexColor && diffuseSource_ == D3DMCS_COLOR1;
  if (lighting_) FillLighting(in);
  in.colorStage[0] = static_cast<int>(stage_.colorOp);
  in.colorStage[1] = static_cast<int>(stage_.colorArg1);
  in.colorStage[2] = static_cast<int>(stage_.colorArg2);
  in.alphaStage[0] = static_cast<int>(stage_.alphaOp);
  in.alphaStage[1] = static_cast<int>(stage_.alphaArg1);
  in.alphaStage[2] = static_cast<int>(stage_.alphaArg2);
  in.alphaTest = alphaTest_;
  in.alphaFunc = static_cast<int>(alphaFunc_);
  in.alphaRef = static_cast<float>(alphaRef_);
  in.remapDepth = !clipControl_;
  const GlTexture* texture = BoundTexture();
  // Tells the shader no real texture is bound.
  in.untextured = texture == &whiteTexture_;
  program_.Upload(in);
  BlendFor(hasVertexColor);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->name);
}

// Unlit draws take their diffuse from the vertex colour when there is one, else it counts as 1;
// lit draws use the material's alpha unless the vertex supplies diffuse.
bool GlDevice::DiffuseAlphaIsOne(bool hasVertexColor) const {
  // Vertex colours would have to be read to know; the shader clamps to 1.
  if (!lighting_) return !hasVertexColor;
  const bool fromVertex = hasVertexColor && diffuseSource_ == D3DMCS_COLOR1;
  return !fromVertex && material_.Diffuse.a >= 1.0f;
}

// Whether every fragment of the draw leaves the stage with alpha exactly 1.
bool GlDevice::DrawsOpaque(bool hasVertexColor) const {
  // The texture argument counts by its opaque flag, every other argument as the diffuse.
  const auto argumentOpaque = [&](uint32_t arg) {
    return arg == D3DTA_TEXTURE ? BoundTexture()->opaque : DiffuseAlphaIsOne(hasVertexColor);
  };
  switch (stage_.alphaOp) {
    case kOpSelectArg1:
      return argumentOpaque(stage_.alphaArg1);
    case kOpSelectArg2:
      return argumentOpaque(stage_.alphaArg2);
    case D3DTOP_MODULATE:
      return argumentOpaque(stage_.alphaArg1) && argumentOpaque(stage_.alphaArg2);
    default:
      // Any other operation may change alpha, so the draw is not treated as opaque.
      return false;
  }
}

// Source-alpha blending of a fragment whose alpha is 1 writes the fragment
// as it is; switching blending off then gives the same picture, and a
// software rasteriser no longer reads the target for it.
void GlDevice::BlendFor(bool hasVertexColor) {
  // A texture with every alpha at 255, selected as the alpha argument under source-alpha blending,
  // blends nothing away, so blending goes off for that draw.
  const bool blend = blend_ && !(srcBlend_ == D3DBLEND_SRCALPHA &&
                                 destBlend_ == D3DBLEND_INVSRCALPHA && DrawsOpaque(hasVertexColor));
  // Skips the GL call when GL already has this setting.
  if (blend == glBlend_) return;
  glBlend_ = blend;
  if (blend) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
}

// A bad or released handle, a subset past the list and an empty range all draw nothing.
void GlDevice::DrawSubset(MeshHandle handle, uint32_t subset) {
  if (handle == 0 || handle > meshes_.size()) return;
  const GlMesh& mesh = meshes_[handle - 1];
  if (mesh.vao == 0 || subset >= mesh.subsets.size()) return;
  const MeshSubset& range = mesh.subsets[subset];
  if (range.indexCount == 0) return;
  PrepareDraw(false);
  glBindVertexArray(mesh.vao);
  // The offset is in bytes into the index buffer: firstIndex 30 begins 120 bytes in.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                 ByteOffset(static_cast<GLintptr>(range.firstIndex) * GLintptr{sizeof(uint32_t)}));
}

void GlDevice::DrawPrimitiveUP(uint32_t primitiveType, uint32_t primitiveCount,
                               const void* vertices, uint32_t stride) {
  GLenum mode = GL_TRIANGLES;
  const uint32_t count = VertexCount(primitiveType, primitiveCount, &mode);
  const StreamLayout layout = LayoutOf(fvf_);
  // The stride must hold at least the format's bytes; a null pointer, unknown type or zero count
  // draws nothing.
  if (vertices == nullptr || count == 0 || stride < layout.size) return;
  const uint64_t bytes = uint64_t{count} * stride;
  // Draws over 1 GiB are dropped, which also keeps the byte count within 32 bits.
  if (bytes > uint64_t{1} << 30) return;
  GLintptr offset = 0;
  StreamVertices(vertices, static_cast<uint32_t>(bytes), &offset);
  glBindVertexArray(streamVao_);
  // The attribute pointers go into the stream VAO at this draw's offset within the store.
  PointStreamAttributes(layout, offset, stride);
  PrepareDraw(layout.color >= 0);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

// Each draw is written after the previous one, aligned, until the store would overflow; then a
// fresh store is requested and writing restarts at 0.
void GlDevice::StreamVertices(const void* vertices, uint32_t bytes, GLintptr* offset) {
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Casts, not braces: GLsizeiptr is 32 bits wide in WebAssembly.
  const auto size = static_cast<GLsizeiptr>(bytes);
  if (size > streamCapacity_) streamCapacity_ = size;
  if (streamOffset_ + size > streamCapacity_) {
    // Orphan the store: the driver hands us fresh memory while earlier
    // draws still read the old one.
    glBufferData(GL_ARRAY_BUFFER, streamCapacity_, nullptr, GL_STREAM_DRAW);
    streamOffset_ = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, streamOffset_, bytes, vertices);
  *offset = streamOffset_;
  // Rounds the next start up to 16: 72 bytes written at 0 move it to 80.
  streamOffset_ = (streamOffset_ + bytes + kStreamAlign - 1) / kStreamAlign * kStreamAlign;
}

void GlDevice::Clear(uint32_t flags, uint32_t color, float z) {
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    // Colour is packed ARGB: red from bits 16 to 23, green 8 to 15, blue 0 to 7; the packed alpha
    // is dropped.
    auto channel = [color](int shift) {
      return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
    };
    // The target stands for a back buffer without alpha: alpha reads as 1.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(channel(16), channel(8), channel(0), 1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    // Clearing ignores the depth write state.
    glDepthMask(GL_TRUE);
#ifdef __EMSCRIPTEN__
    // Clamped to the depth range: 1.5 clears to 1.
    glClearDepthf(std::clamp(z, 0.0f, 1.0f));
#else
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
#endif
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask != 0) glClear(mask);
  // Puts back the depth and alpha masks that clearing opened.
  ApplyDepth();
  KeepTargetOpaque();
}

// Copies the target into the window's back buffer, scaled into the letterbox rectangle with linear
// filtering; it leaves the window framebuffer bound, so callers bind the target again.
void GlDevice::BlitToWindow() {
  int width = 0, height = 0;
  window_.DrawableSize(&width, &height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The scissor is the game's, for its own target; the whole picture goes out.
  glDisable(GL_SCISSOR_TEST);
  const PixelRect shown = Letterbox(width, height, kTargetWidth, kTargetHeight);
  // A window with no visible area receives nothing.
  if (shown.width <= 0 || shown.height <= 0) return;
  // The back buffer's old contents are undefined after a swap, so the bars
  // are painted every time; a window of the target's shape has none.
  if (shown.width != width || shown.height != height) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const int bottom = height - shown.y - shown.height;  // OpenGL counts rows from the bottom
  glBlitFramebuffer(0, 0, kTargetWidth, kTargetHeight, shown.x, bottom, shown.x + shown.width,
                    bottom + shown.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

// Blits, waits for the frame's time, swaps, then binds the target for the next frame; -1 when the
// window is closed.
int GlDevice::Present() {
  if (!window_.IsOpen()) return -1;
  BlitToWindow();
  pacer_.Wait();
  window_.SwapBuffers();
  BindTarget();
#ifdef __EMSCRIPTEN__
  // In a browser glGetError waits for the GPU process to finish everything
  // drawn so far, which with software rendering blocks the page's thread for
  // the whole frame; a lost context is the browser's to report.
  return 0;
#else
  // Only running out of memory fails the frame; any other errors are drained and ignored.
  const GLenum status = glGetError();
  DrainErrors();
  return status == GL_OUT_OF_MEMORY ? -1 : 0;
#endif
}

// Does what Present does, without the pacer wait or the error check.
void GlDevice::ShowAgain() {
  if (!window_.IsOpen()) return;
  BlitToWindow();
  window_.SwapBuffers();
  BindTarget();
}

int GlDevice::Reset() {
  // Nothing is lost on OpenGL; put the target and states back in place.
  BindTarget();
  // Program, sampler and states are bound again, as in Init.
  program_.Use();
  glBindSampler(0, sampler_);
  ApplyStates();
  return 0;
}

void GlDevice::BindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kTargetWidth, kTargetHeight);
  KeepTargetOpaque();
  ApplyScissor();
}

// Rows come back top first, as ImageData holds them.
ImageData GlDevice::ReadTarget() { return ReadPixels(framebuffer_, kTargetWidth, kTargetHeight); }

// Reads what the window shows: the target blitted and letterboxed, at the drawable's size.
ImageData GlDevice::ReadWindow() {
  int width = 0, height = 0;
  window_.DrawableSize(&width, &height);
  BlitToWindow();
  ImageData image = ReadPixels(0, width, height);
  BindTarget();
  return image;
}

// GL reads rows from the bottom, so each row is copied into the opposite place to give ImageData's
// top-first order.
ImageData GlDevice::ReadPixels(GLuint framebuffer, int width, int height) {
  ImageData image;
  image.width = width;
  image.height = height;
  const size_t row = size_t{4} * width;
  image.rgba.resize(row * height);
  std::vector<uint8_t> bottomUp(image.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // The window framebuffer is read from its back buffer, where BlitToWindow put the picture.
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&image.rgba[y * row], &bottomUp[(height - 1 - y) * row], row);
  }
  // Leaves the target bound for reading again.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  return image;
}
