// The shader program that stands in for the fixed-function pipeline:
// per-vertex directional lighting in camera space, texture stage 0, alpha
// test. What it computes is set through FixedFunctionInputs. It comes in
// three builds with the same vertex stage: the general one, one for plain
// texture x diffuse without alpha test, and one for diffuse alone where that
// texture is the white stand-in; Upload picks the simplest that gives the
// same result.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2 in the browser build
#else
#include <epoxy/gl.h>
#endif

#include <string>

#include "core/maths.h"

constexpr int kMaxLights = 8;

// Vertex attribute slots shared by the mesh and streamed vertex layouts.
enum VertexAttribute : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribColor = 2,
  kAttribUv = 3,
};

// Everything the shader reads, already reduced to what it needs: lights in
// camera space, the normal matrix, the colour sources resolved.
struct FixedFunctionInputs {
  Matrix worldView;
  Matrix projection;
  Matrix normalMatrix;  // inverse transpose of worldView, not renormalised
  bool lighting = false;
  bool hasVertexColor = false;
  bool diffuseFromVertex = false;
  float materialDiffuse[4] = {};
  float materialAmbient[4] = {};
  float materialEmissive[4] = {};
  float ambientLight[3] = {};
  int lightCount = 0;
  float lightToward[kMaxLights][3] = {};  // unit vector towards the light
  float lightDiffuse[kMaxLights][3] = {};
  int colorStage[3] = {};  // op, arg1, arg2 with the fixed-function numbers
  int alphaStage[3] = {};
  bool alphaTest = false;
  int alphaFunc = 8;
  float alphaRef = 0;
  bool remapDepth = false;
  bool untextured = false;  // the stage samples the 1 x 1 white texture
};

class FixedFunctionProgram {
 public:
  FixedFunctionProgram() = default;
  FixedFunctionProgram(const FixedFunctionProgram&) = delete;
  FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;
  ~FixedFunctionProgram();

  // Compiles and links; false with the compiler's log in *error.
  bool Build(std::string* error);
  void Use() const;
  // Sets the inputs on whichever build computes them, and makes it current.
  void Upload(const FixedFunctionInputs& in) const;

 private:
  struct Locations {
    GLint worldView, projection, normalMatrix, lighting, hasVertexColor, diffuseFromVertex;
    GLint materialDiffuse, materialAmbient, materialEmissive, ambientLight;
    GLint lightCount, lightToward, lightDiffuse;
    GLint colorStage, alphaStage, alphaTest, alphaFunc, alphaRef, remapDepth, texture;
  };
  struct Variant {
    GLuint program = 0;
    Locations at{};
  };
  bool BuildVariant(const char* fragmentSource, Variant& variant, std::string* error);
  static void FindLocations(Variant& variant);

  Variant general_, modulate_, vertexColor_;
  mutable const Variant* current_ = nullptr;
};
