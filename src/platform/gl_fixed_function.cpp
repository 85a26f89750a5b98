/*
 * Builds the three GLSL programs that emulate the fixed-function pipeline and sets their per-draw
 * inputs. Each variant pairs the same vertex shader with one of three fragment shaders. Build
 * makes them in order (general, modulate, vertex colour) and stops at the first failure.
 * FindLocations caches every variant's uniform locations. Use binds the general program. Upload
 * then picks the variant that gives the same output for the given inputs, switches programs only
 * when that differs from current_, and sets all uniforms on it.
 */
#include "platform/gl_fixed_function.h"

#include <array>

namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES 3.00, which has no default float precision for
// fragment shaders.
#define GLSL_VERSION_LINE "#version 300 es\nprecision highp float;"
#else
// Each shader's raw string begins with a newline, so this directive ends up alone on the first
// line, where GLSL requires it.
#define GLSL_VERSION_LINE "#version 330 core"
#endif

// Matrices are stored row by row for row vectors; read column by column, as
// GLSL does without a transpose, that is the same transform for the column
// vectors the shader multiplies. So the products below run right to left.
constexpr const char* kVertexShader = GLSL_VERSION_LINE R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPackedColor;
#ifdef GL_ES
// WebGL 2 has no BGRA attributes: the packed ARGB colour arrives as B, G, R, A.
#define aColor aPackedColor.bgra
#else
#define aColor aPackedColor
#endif
layout(location = 3) in vec2 aUv;

const int kMaxLights = 8;
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat4 uNormalMatrix;
uniform bool uLighting;
uniform bool uHasVertexColor;
uniform bool uDiffuseFromVertex;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform vec3 uAmbientLight;
uniform int uLightCount;
uniform vec3 uLightToward[kMaxLights];
uniform vec3 uLightDiffuse[kMaxLights];
uniform bool uRemapDepth;

out vec4 vColor;
out vec2 vUv;

vec4 LitColor() {
  vec4 diffuse = uDiffuseFromVertex ? aColor : uMaterialDiffuse;
  // Deliberately not renormalised: a scaled world matrix dims the diffuse term.
  vec3 n = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
  vec3 rgb = uMaterialEmissive.rgb + uMaterialAmbient.rgb * uAmbientLight;
  for (int i = 0; i < uLightCount; ++i) {
    rgb += diffuse.rgb * uLightDiffuse[i] * max(dot(n, uLightToward[i]), 0.0);
  }
  return clamp(vec4(rgb, diffuse.a), 0.0, 1.0);
}

void main() {
  vec4 clip = uProjection * (uWorldView * vec4(aPosition, 1.0));
  // Clip depth runs 0..w; without clip control, move it to OpenGL's -w..w.
  if (uRemapDepth) clip.z = 2.0 * clip.z - clip.w;
  gl_Position = clip;
  vUv = aUv;
  if (uLighting) {
    vColor = LitColor();
  } else {
    vColor = uHasVertexColor ? aColor : vec4(1.0);
  }
}
)";

// Only stage 0 exists. Colour and alpha each run Combine with their own op and argument triple,
// and any op other than disable or the two selects multiplies the arguments. Alpha is scaled to
// 0..255 before the test, so uAlphaRef is on that scale: an alpha of 0.5 becomes floor(127.5 +
// 0.5) = 128. Alpha functions outside 1 to 7 always pass.
constexpr const char* kFragmentShader = GLSL_VERSION_LINE R"(
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;

uniform sampler2D uTexture;
uniform ivec3 uColorStage;
uniform ivec3 uAlphaStage;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;

const int kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3;
const int kArgTexture = 2;

vec4 Argument(int arg, vec4 texel) {
  // Stage 0 has nothing before it: "current" is the diffuse colour too.
  return arg == kArgTexture ? texel : vColor;
}

vec4 Combine(ivec3 stage, vec4 texel) {
  vec4 a1 = Argument(stage.y, texel);
  vec4 a2 = Argument(stage.z, texel);
  if (stage.x == kDisable) return vColor;
  if (stage.x == kSelectArg1) return a1;
  if (stage.x == kSelectArg2) return a2;
  return a1 * a2;
}

bool Passes(float value, float ref) {
  switch (uAlphaFunc) {
    case 1: return false;
    case 2: return value < ref;
    case 3: return value == ref;
    case 4: return value <= ref;
    case 5: return value > ref;
    case 6: return value != ref;
    case 7: return value >= ref;
  }
  return true;
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  vec3 rgb = Combine(uColorStage, texel).rgb;
  float alpha = Combine(uAlphaStage, texel).a;
  // The test compares 8-bit alpha values, so round as the hardware would.
  if (uAlphaTest && !Passes(floor(alpha * 255.0 + 0.5), uAlphaRef)) discard;
  fragColor = vec4(rgb, alpha);
}
)";

// What the game sets almost always: texture times diffuse for colour and
// alpha, no alpha test. Software rasterisers run this far faster than the
// general shader's per-pixel branches and possible discard.
constexpr const char* kModulateFragmentShader = GLSL_VERSION_LINE R"(
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;

void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Texture x diffuse with the white stand-in texture is the diffuse colour.
constexpr const char* kVertexColorFragmentShader = GLSL_VERSION_LINE R"(
in vec4 vColor;
out vec4 fragColor;

void main() {
  fragColor = vColor;
}
)";

// These match the fragment shader's constants, so this check and the shader agree on which stage
// setups reduce to texture x diffuse.
constexpr int kOpModulate = 4;
constexpr int kArgTexture = 2;

// Any argument but the texture is the diffuse colour on stage 0.
bool ModulatesTextureAndDiffuse(const int stage[3]) {
  // Exactly one argument must be the texture. {4, 2, 1} passes, while {4, 2, 2} (texture squared)
  // and {4, 1, 1} (diffuse squared) fail, because the modulate shader computes only texture x
  // diffuse.
  return stage[0] == kOpModulate && ((stage[1] == kArgTexture) != (stage[2] == kArgTexture));
}

// Returns the shader name, or 0 with the info log in *error. The log is cut at 2047 characters,
// and a shader that fails to compile is deleted.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  std::array<char, 2048> log{};
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error != nullptr) *error = log.data();
  glDeleteShader(shader);
  return 0;
}

// Takes ownership of both shaders. They are flagged for deletion right after linking, so GL frees
// them along with the program, whether the link succeeds or fails.
GLuint Link(GLuint vertex, GLuint fragment, std::string* error) {
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  std::array<char, 2048> log{};
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error != nullptr) *error = log.data();
  glDeleteProgram(program);
  return 0;
}

// The row-major storage is passed without a transpose, for the reason given above kVertexShader.
void UploadMatrix(GLint location, const Matrix& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}

}  // namespace

FixedFunctionProgram::~FixedFunctionProgram() {
  // Only variants that linked hold a nonzero name, so a Build that stopped partway is still torn
  // down correctly.
  for (const Variant* v : {&general_, &modulate_, &vertexColor_})
    if (v->program != 0) glDeleteProgram(v->program);
}

bool FixedFunctionProgram::Build(std::string* error) {
  // Short-circuits: the first variant that fails leaves its log in *error, and the later ones stay
  // unbuilt.
  return BuildVariant(kFragmentShader, general_, error) &&
         BuildVariant(kModulateFragmentShader, modulate_, error) &&
         BuildVariant(kVertexColorFragmentShader, vertexColor_, error);
}

bool FixedFunctionProgram::BuildVariant(const char* fragmentSource, Variant& variant,
                                        std::string* error) {
  // The vertex stage is compiled again for each variant because Link deletes the shaders it is
  // given.
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (vertex == 0) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  // The vertex shader is not yet attached to any program, so it must be deleted here or it leaks.
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  variant.program = Link(vertex, fragment, error);
  if (variant.program == 0) return false;
  FindLocations(variant);
  return true;
}

// Uniforms a variant does not have come back as -1, which the upload ignores.
void FixedFunctionProgram::FindLocations(Variant& v) {
  auto at = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
  // This is positional aggregate initialisation, so the names must stay in the same order as the
  // fields of Locations.
  v.at = Locations{
      at("uWorldView"),       at("uProjection"),      at("uNormalMatrix"),
      at("uLighting"),        at("uHasVertexColor"),  at("uDiffuseFromVertex"),
      at("uMaterialDiffuse"), at("uMaterialAmbient"), at("uMaterialEmissive"),
      at("uAmbientLight"),    at("uLightCount"),      at("uLightToward"),
      at("uLightDiffuse"),    at("uColorStage"),      at("uAlphaStage"),
      at("uAlphaTest"),       at("uAlphaFunc"),       at("uAlphaRef"),
      at("uRemapDepth"),      at("uTexture"),
  };
  // The sampler uniform belongs to each program, so each variant is bound once here to point
  // uTexture at texture unit 0. This leaves the last built variant bound while current_ is still
  // null, so the first Use or Upload always calls glUseProgram.
  glUseProgram(v.program);
  glUniform1i(v.at.texture, 0);
}

void FixedFunctionProgram::Use() const {
  // Resets the cache to the general variant, so a later Upload compares against the program that
  // is actually bound.
  current_ = &general_;
  glUseProgram(general_.program);
}

void FixedFunctionProgram::Upload(const FixedFunctionInputs& in) const {
  // The faster variants have no alpha test and no per-pixel stage logic. They are chosen only when
  // both colour and alpha reduce to texture x diffuse and the alpha test is off.
  const bool modulate = !in.alphaTest && ModulatesTextureAndDiffuse(in.colorStage) &&
                        ModulatesTextureAndDiffuse(in.alphaStage);
  // With the white texture the texel is 1, so texture x diffuse equals the diffuse colour, and the
  // vertex-colour variant skips sampling altogether.
  const Variant* chosen = !modulate ? &general_ : in.untextured ? &vertexColor_ : &modulate_;
  // Avoids a redundant glUseProgram when consecutive draws pick the same variant.
  if (chosen != current_) {
    current_ = chosen;
    glUseProgram(chosen->program);
  }
  // Every uniform is sent to the chosen variant. Any uniform that variant lacks has location -1,
  // and the GL call does nothing for it.
  const Locations& at_ = chosen->at;
  UploadMatrix(at_.worldView, in.worldView);
  UploadMatrix(at_.projection, in.projection);
  UploadMatrix(at_.normalMatrix, in.normalMatrix);
  // Bools are sent through glUniform1i as 0 or 1.
  glUniform1i(at_.lighting, in.lighting);
  glUniform1i(at_.hasVertexColor, in.hasVertexColor);
  glUniform1i(at_.diffuseFromVertex, in.diffuseFromVertex);
  glUniform4fv(at_.materialDiffuse, 1, in.materialDiffuse);
  glUniform4fv(at_.materialAmbient, 1, in.materialAmbient);
  glUniform4fv(at_.materialEmissive, 1, in.materialEmissive);
  glUniform3fv(at_.ambientLight, 1, in.ambientLight);
  glUniform1i(at_.lightCount, in.lightCount);
  // lightCount is the number of array entries sent and must not exceed kMaxLights, the size of the
  // shader arrays. With no lights the arrays keep their old contents, which the shader's loop
  // never reads.
  if (in.lightCount > 0) {
    glUniform3fv(at_.lightToward, in.lightCount, in.lightToward[0]);
    glUniform3fv(at_.lightDiffuse, in.lightCount, in.lightDiffuse[0]);
  }
  glUniform3iv(at_.colorStage, 1, in.colorStage);
  glUniform3iv(at_.alphaStage, 1, in.alphaStage);
  glUniform1i(at_.alphaTest, in.alphaTest);
  glUniform1i(at_.alphaFunc, in.alphaFunc);
  glUniform1f(at_.alphaRef, in.alphaRef);
  glUniform1i(at_.remapDepth, in.remapDepth);
}
