// Pixel tests of the OpenGL device: draw into the hidden 640 x 480 target
// and read it back. Coordinates are clip coordinates unless a test sets a
// camera: x -1..1 maps to columns 0..639, y +1 is row 0.
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "platform/gl_fixture.h"
#include "platform/sdl_window.h"
#include "core/maths.h"

namespace {

constexpr int kCentreX = 320, kCentreY = 240;

class GlDeviceTest : public GlFixture {
 protected:
  void PointSampling() {
    gl->SetSamplerState(0, D3DSAMP_MINFILTER, 1);
    gl->SetSamplerState(0, D3DSAMP_MAGFILTER, 1);
    gl->SetSamplerState(0, D3DSAMP_MIPFILTER, 0);
  }
  TextureHandle RowTexture(std::initializer_list<Rgba> texels) {
    ImageData image{static_cast<int>(texels.size()), 1, {}};
    for (Rgba c : texels) {
      image.rgba.insert(image.rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
    }
    return gl->CreateTexture(image, 1);
  }
};

TEST_F(GlDeviceTest, ClearFillsTargetAndReadBackIsTopRowFirst) {
  gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f);
  DrawColorQuad(-1, 0, 1, 1, 0.5f, 0xFFFF0000);  // upper half of the screen
  EXPECT_PIXEL(Pixel(kCentreX, 10), 255, 0, 0, 255);
  EXPECT_PIXEL(Pixel(kCentreX, 470), 0x33, 0x66, 0x99, 255);
}

TEST_F(GlDeviceTest, UnlitDrawsShowVertexColourOrWhiteTimesTexture) {
  DrawColorQuad(-1, -1, 0, 1, 0.5f, 0xFF204080);  // ARGB packed: red 0x20
  const TextureHandle texture = gl->CreateTexture(SolidImage(4, 4, {10, 200, 30, 255}), 0);
  ASSERT_NE(texture, 0u);
  gl->SetTexture(0, texture);
  const MeshHandle mesh = QuadMesh(0, -1, 1, 1, 0.5f, {0, 0, -1});
  gl->SetMaterial(MaterialOf({0.1f, 0.1f, 0.1f, 1}));  // ignored while unlit
  gl->DrawSubset(mesh, 0);
  EXPECT_PIXEL(Pixel(160, kCentreY), 0x20, 0x40, 0x80, 255);
  EXPECT_PIXEL(Pixel(480, kCentreY), 10, 200, 30, 255);
}

struct LitCase {
  const char* name;
  ColorValue diffuse, emissive;
  Vec3 normal;
  float worldScale;
  Rgba expected;
};

class LitColourTest : public GlFixture, public ::testing::WithParamInterface<LitCase> {};

// The game's light travels along (0, -0.4, 0.3): a face turned to the camera
// gets N.L = 0.6; one turned away gets nothing but its emissive colour.
TEST_P(LitColourTest, FollowsFixedFunctionLighting) {
  const LitCase& c = GetParam();
  gl->SetRenderState(D3DRS_LIGHTING, 1);
  gl->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);  // no vertex colour: material
  gl->SetMaterial(MaterialOf(c.diffuse, c.emissive));
  const float s = c.worldScale;
  gl->SetTransform(D3DTS_WORLD, MatrixScaling(s, s, s));
  const MeshHandle mesh = QuadMesh(-0.5f / s, -0.5f / s, 0.5f / s, 0.5f / s, 0.5f / s, c.normal);
  gl->DrawSubset(mesh, 0);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), c.expected.r, c.expected.g, c.expected.b, c.expected.a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LitColourTest,
    ::testing::Values(
        LitCase{"FacingCamera", {1, 0.5f, 0.25f, 1}, {}, {0, 0, -1}, 1, {153, 77, 38, 255}},
        LitCase{"TurnedFromLightShowsEmissiveOnly",
                {1, 1, 1, 1},
                {0.2f, 0.3f, 0.4f, 1},
                {0, 0, 1},
                1,
                {51, 77, 102, 255}},
        LitCase{"SumIsClamped", {1, 1, 1, 1}, {0.8f, 0, 0, 1}, {0, 0, -1}, 1, {255, 153, 153, 255}},
        // The normal is not renormalised: scaling the world by 2 halves N.L.
        LitCase{
            "ScaledWorldDimsDiffuse", {1, 0.5f, 0.25f, 1}, {}, {0, 0, -1}, 2, {77, 38, 19, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlDeviceTest, LitAlphaIsDiffuseAlpha) {
  gl->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f);
  gl->SetRenderState(D3DRS_LIGHTING, 1);
  gl->SetMaterial(MaterialOf({0, 0, 0, 0.5f}, {1, 0, 0, 1}));
  gl->DrawSubset(QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1}), 0);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 128, 0, 127, 255);
}

// Lit vertices with a colour take their diffuse (and so their alpha) from it
// unless the material is chosen as the source.
TEST_F(GlDeviceTest, DiffuseSourceChoosesVertexColourOrMaterial) {
  const struct {
    uint32_t source;
    Rgba expected;
  } cases[] = {{D3DMCS_COLOR1, {128, 0, 127, 255}}, {D3DMCS_MATERIAL, {255, 0, 0, 255}}};
  gl->SetRenderState(D3DRS_LIGHTING, 1);
  gl->SetMaterial(MaterialOf({0, 0, 0, 1}, {1, 0, 0, 1}));
  for (const auto& c : cases) {
    gl->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f);
    gl->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, c.source);
    DrawColorQuad(-1, -1, 1, 1, 0.5f, 0x80FFFFFF);
    const Rgba e = c.expected;
    EXPECT_PIXEL(Pixel(kCentreX, kCentreY), e.r, e.g, e.b, e.a) << "source " << c.source;
  }
}

TEST_F(GlDeviceTest, ResetKeepsResourcesAndStates) {
  gl->Clear(D3DCLEAR_TARGET, 0xFF404040, 1.0f);
  gl->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  const TextureHandle texture = gl->CreateTexture(SolidImage(2, 2, {0x20, 0x40, 0x80, 255}), 0);
  const MeshHandle mesh = QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1});
  EXPECT_EQ(gl->Reset(), 0);
  gl->SetTexture(0, texture);
  gl->DrawSubset(mesh, 0);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 0x60, 0x80, 0xC0, 255);
}

TEST_F(GlDeviceTest, UntexturedDrawAfterTexturedShowsNoTexture) {
  gl->SetTexture(0, gl->CreateTexture(SolidImage(2, 2, {255, 0, 0, 255}), 0));
  gl->DrawSubset(QuadMesh(-1, -1, 0, 1, 0.5f, {0, 0, -1}), 0);
  gl->SetTexture(0, 0);
  gl->DrawSubset(QuadMesh(0, -1, 1, 1, 0.5f, {0, 0, -1}), 0);
  EXPECT_PIXEL(Pixel(160, kCentreY), 255, 0, 0, 255);
  EXPECT_PIXEL(Pixel(480, kCentreY), 255, 255, 255, 255);
}

TEST_F(GlDeviceTest, TextureRowZeroIsAtVZero) {
  ImageData image = SolidImage(1, 2, {255, 0, 0, 255});
  image.rgba[4] = 0;
  image.rgba[6] = 255;  // second row blue
  gl->SetTexture(0, gl->CreateTexture(image, 1));
  PointSampling();
  gl->DrawSubset(QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1}), 0);  // v = 0 at the top
  EXPECT_PIXEL(Pixel(kCentreX, 100), 255, 0, 0, 255);
  EXPECT_PIXEL(Pixel(kCentreX, 380), 0, 0, 255, 255);
}

TEST_F(GlDeviceTest, MinifiedTextureSamplesWithAnyMipCount) {
  for (uint32_t levels : {0u, 1u, 3u}) {
    gl->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f);
    gl->SetTexture(0, gl->CreateTexture(SolidImage(64, 64, {0, 255, 0, 255}), levels));
    gl->DrawSubset(QuadMesh(-0.01f, -0.01f, 0.01f, 0.01f, 0.5f, {0, 0, -1}), 0);
    EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 0, 255, 0, 255) << "mip levels " << levels;
  }
}

TEST_F(GlDeviceTest, AlphaTestPassesOnlyAboveReference) {
  gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  gl->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  gl->SetRenderState(D3DRS_ALPHAREF, 200);
  gl->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  PointSampling();
  gl->SetTexture(0, RowTexture({{255, 255, 255, 199},
                                {255, 255, 255, 200},
                                {255, 255, 255, 201},
                                {255, 255, 255, 255}}));
  DrawColorQuad(-1, 0, 1, 1, 0.5f, 0xFFFFFFFF);
  // Diffuse alpha counts too: 255 x 0.5 fails the test.
  DrawColorQuad(-1, -1, 1, 0, 0.5f, 0x80FFFFFF);
  const int columns[4] = {80, 240, 400, 560};
  const bool passes[4] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    const int v = passes[i] ? 255 : 0;
    EXPECT_PIXEL(Pixel(columns[i], 120), v, v, v, 255) << "texel " << i;
    EXPECT_PIXEL(Pixel(columns[i], 360), 0, 0, 0, 255) << "half diffuse, texel " << i;
  }
}

TEST_F(GlDeviceTest, AlphaTestAndStageSettingsHoldOnlyForTheDrawsTheyAreSetFor) {
  // Plain texture x diffuse draws take a faster shader; switching between it
  // and the general one must not carry a setting over.
  gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  gl->SetRenderState(D3DRS_ALPHAREF, 200);
  gl->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  PointSampling();
  gl->SetTexture(0, RowTexture({{255, 255, 255, 100}}));
  gl->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  DrawColorQuad(-1, 0, 0, 1, 0.5f, 0xFFFFFFFF);  // fails the test
  gl->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  DrawColorQuad(0, 0, 1, 1, 0.5f, 0xFF00FF00);  // texture x green
  gl->SetTextureStageState(0, D3DTSS_COLOROP, 2);  // select the texture alone
  DrawColorQuad(-1, -1, 0, 0, 0.5f, 0xFF00FF00);
  gl->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  DrawColorQuad(0, -1, 1, 0, 0.5f, 0xFF0000FF);  // texture x blue again
  EXPECT_PIXEL(Pixel(160, 120), 0, 0, 0, 255) << "alpha-tested away";
  EXPECT_PIXEL(Pixel(480, 120), 0, 255, 0, 255) << "no test once it is off";
  EXPECT_PIXEL(Pixel(160, 360), 255, 255, 255, 255) << "texture selected alone";
  EXPECT_PIXEL(Pixel(480, 360), 0, 0, 255, 255) << "modulate again";
}

TEST_F(GlDeviceTest, ColourKeyedTexelsBlendAway) {
  ImageData keyed = SolidImage(2, 1, {255, 0, 110, 255});
  keyed.rgba[4] = 0;
  keyed.rgba[5] = 0;
  keyed.rgba[6] = 255;  // right texel blue
  // What the keyed loader makes of it: the key texel turns transparent black.
  std::fill(keyed.rgba.begin(), keyed.rgba.begin() + 4, uint8_t{0});
  gl->Clear(D3DCLEAR_TARGET, 0xFF00FF00, 1.0f);
  gl->SetTexture(0, gl->CreateTexture(keyed, 0));
  PointSampling();
  gl->DrawSubset(QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1}), 0);
  EXPECT_PIXEL(Pixel(160, kCentreY), 0, 255, 0, 255);
  EXPECT_PIXEL(Pixel(480, kCentreY), 0, 0, 255, 255);
}

// The device leaves blending out where every fragment's alpha is 1; each row
// draws a white-textured or untextured quad over blue, after an opaque draw
// has switched blending off, and must still blend where any alpha is below 1.
struct BlendCase {
  const char* name;
  bool lit;
  uint8_t textureAlpha;  // 0: no texture bound
  float materialAlpha;
  uint32_t vertexArgb;   // used when unlit
  uint32_t alphaOp, alphaArg1;
  Rgba expected;
};

class BlendingTest : public GlFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendingTest, BlendsExactlyWhereAlphaIsBelowOne) {
  const BlendCase& c = GetParam();
  gl->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f);
  // An opaque draw first, elsewhere on the target, so the state under test
  // has to switch blending back on.
  DrawColorQuad(-1, 0.9f, -0.9f, 1, 0.5f, 0xFFFFFFFF);
  if (c.textureAlpha != 0) {
    gl->SetTexture(0, gl->CreateTexture(SolidImage(4, 4, {255, 255, 255, c.textureAlpha}), 0));
  }
  gl->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
  gl->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
  gl->SetRenderState(D3DRS_LIGHTING, c.lit);
  gl->SetRenderState(D3DRS_ZENABLE, 0);
  if (c.lit) {
    // Emissive white, no diffuse light reaching a face turned away.
    gl->SetMaterial(MaterialOf({0, 0, 0, c.materialAlpha}, {1, 1, 1, 1}));
    gl->DrawSubset(QuadMesh(-1, -1, 1, 0, 0.5f, {0, 0, 1}), 0);
  } else {
    DrawColorQuad(-1, -1, 1, 0, 0.5f, c.vertexArgb);
  }
  EXPECT_PIXEL(Pixel(kCentreX, 360), c.expected.r, c.expected.g, c.expected.b, 255);
}

constexpr uint32_t kModulate = D3DTOP_MODULATE, kSelect1 = 2;

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendingTest,
    ::testing::Values(
        BlendCase{"LitOpaque", true, 255, 1, 0, kModulate, D3DTA_TEXTURE, {255, 255, 255, 255}},
        BlendCase{"LitHalfMaterial", true, 255, 0.5f, 0, kModulate, D3DTA_TEXTURE, {128, 128, 255, 255}},
        BlendCase{"LitHalfTexture", true, 128, 1, 0, kModulate, D3DTA_TEXTURE, {128, 128, 255, 255}},
        BlendCase{"LitUntexturedHalf", true, 0, 0.5f, 0, kModulate, D3DTA_TEXTURE, {128, 128, 255, 255}},
        BlendCase{"UnlitHalfVertex", false, 255, 1, 0x80FFFFFF, kModulate, D3DTA_TEXTURE,
                  {128, 128, 255, 255}},
        BlendCase{"UnlitHalfTexture", false, 128, 1, 0xFFFFFFFF, kModulate, D3DTA_TEXTURE,
                  {128, 128, 255, 255}},
        BlendCase{"TextureAlphaOnlyOpaque", true, 255, 0.5f, 0, kSelect1, D3DTA_TEXTURE,
                  {255, 255, 255, 255}},
        BlendCase{"DiffuseAlphaOnlyHalf", true, 255, 0.5f, 0, kSelect1, D3DTA_DIFFUSE,
                  {128, 128, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// Faces wound clockwise on screen are the front ones; each cull mode names
// the winding it throws away.
TEST_F(GlDeviceTest, CullModeDropsTheNamedWinding) {
  const MeshHandle clockwise = QuadMesh(-1, -1, 0, 1, 0.5f, {0, 0, -1});
  MeshData mirrored;
  mirrored.vertices = {{{0, -1, 0.5f}, {0, 0, -1}, 0, 0}, {{1, -1, 0.5f}, {0, 0, -1}, 0, 0},
                       {{1, 1, 0.5f}, {0, 0, -1}, 0, 0}, {{0, 1, 0.5f}, {0, 0, -1}, 0, 0}};
  mirrored.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise on screen
  mirrored.subsets = {{0, 6}};
  const MeshHandle counterClockwise = gl->CreateMesh(mirrored);
  const struct {
    uint32_t mode;
    bool left, right;
  } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {2, false, true}};
  for (const auto& c : cases) {
    gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
    gl->SetRenderState(D3DRS_CULLMODE, c.mode);
    gl->DrawSubset(clockwise, 0);
    gl->DrawSubset(counterClockwise, 0);
    const int left = c.left ? 255 : 0, right = c.right ? 255 : 0;
    EXPECT_PIXEL(Pixel(160, kCentreY), left, left, left, 255) << "cull mode " << c.mode;
    EXPECT_PIXEL(Pixel(480, kCentreY), right, right, right, 255) << "cull mode " << c.mode;
  }
}

TEST_F(GlDeviceTest, AdditiveBlendingAddsScaledBySourceAlpha) {
  gl->Clear(D3DCLEAR_TARGET, 0xFF404040, 1.0f);
  gl->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  DrawColorQuad(-1, 0, 1, 1, 0.5f, 0xFF204080);
  DrawColorQuad(-1, -1, 1, 0, 0.5f, 0x80204080);
  EXPECT_PIXEL(Pixel(kCentreX, 120), 0x60, 0x80, 0xC0, 255);
  EXPECT_PIXEL(Pixel(kCentreX, 360), 0x50, 0x60, 0x80, 255);
}

TEST_F(GlDeviceTest, LayersWithoutDepthWritesStayBehindForegroundAndOverEachOther) {
  DrawColorQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.2f, 0xFFFF0000);  // foreground writes depth
  gl->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  DrawColorQuad(-1, -1, 1, 1, 0.5f, 0xFF00FF00);
  DrawColorQuad(-1, -1, 1, 1, 0.9f, 0xFF0000FF);  // farther, drawn later: covers the nearer layer
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 255, 0, 0, 255);
  EXPECT_PIXEL(Pixel(20, 20), 0, 0, 255, 255);
}

TEST_F(GlDeviceTest, ClearResetsDepthEvenWithDepthWritesOff) {
  DrawColorQuad(-1, -1, 1, 1, 0.1f, 0xFFFF0000);
  gl->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
  DrawColorQuad(-1, -1, 1, 1, 0.9f, 0xFF00FF00);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 0, 255, 0, 255);
}

// With the game's projection, depth runs 0 at the near plane (1) to 1 at the
// far plane (1000): what lies outside is clipped, what lies inside is drawn.
TEST_F(GlDeviceTest, PerspectiveClipsOutsideNearAndFarPlanes) {
  gl->SetTransform(D3DTS_PROJECTION, MatrixPerspectiveFovLH(1.0471976f, 1.3333334f, 1.0f, 1000.0f));
  const struct {
    float z;
    bool visible;
  } cases[] = {{0.9f, false}, {1.1f, true}, {999.0f, true}, {1001.0f, false}};
  for (const auto& c : cases) {
    gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
    const float half = c.z * 0.1f;
    DrawColorQuad(-half, -half, half, half, c.z, 0xFFFFFFFF);
    const int v = c.visible ? 255 : 0;
    EXPECT_PIXEL(Pixel(kCentreX, kCentreY), v, v, v, 255) << "z " << c.z;
  }
}

TEST_F(GlDeviceTest, RejectsMalformedResourcesAndIgnoresBadHandles) {
  MeshData bad;
  bad.vertices.resize(3);
  bad.indices = {0, 1, 3};
  bad.subsets = {{0, 3}};
  EXPECT_EQ(gl->CreateMesh(bad), 0u);
  bad.indices = {0, 1, 2};
  bad.subsets = {{0, 6}};
  EXPECT_EQ(gl->CreateMesh(bad), 0u);
  ImageData shortImage{4, 4, std::vector<uint8_t>(10)};
  EXPECT_EQ(gl->CreateTexture(shortImage, 0), 0u);

  const MeshHandle mesh = QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1});
  gl->DrawSubset(mesh, 1);
  gl->DrawSubset(mesh + 7, 0);
  gl->ReleaseMesh(mesh);
  gl->DrawSubset(mesh, 0);
  gl->ReleaseMesh(mesh);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 0, 0, 0, 255);
}

TEST_F(GlDeviceTest, ReleasedTextureDrawsAsUntextured) {
  const TextureHandle texture = gl->CreateTexture(SolidImage(2, 2, {255, 0, 0, 255}), 0);
  gl->SetTexture(0, texture);
  gl->ReleaseTexture(texture);
  gl->DrawSubset(QuadMesh(-1, -1, 1, 1, 0.5f, {0, 0, -1}), 0);
  EXPECT_PIXEL(Pixel(kCentreX, kCentreY), 255, 255, 255, 255);
}

TEST_F(GlDeviceTest, StreamedDrawsKeepTheirOwnVertices) {
  // Many small draws wrap the streaming buffer; each must show its own data.
  for (int i = 0; i < 4000; ++i) {
    const float x = -1.0f + 2.0f * static_cast<float>(i % 40) / 40.0f;
    DrawColorQuad(x, -1, x + 0.05f, 1, 0.5f, (i % 40) % 2 == 0 ? 0xFFFF0000 : 0xFF0000FF);
  }
  EXPECT_PIXEL(Pixel(4, kCentreY), 255, 0, 0, 255);
  EXPECT_PIXEL(Pixel(20, kCentreY), 0, 0, 255, 255);
}

// The window's back buffer takes a new size a swap or more after the
// window does; until then what lies beyond its old size reads back
// transparent, where every presented pixel is opaque.
bool BackBufferCovers(GlDevice& gl, int width, int height) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (gl.Present() != 0) return false;
    const ImageData shown = gl.ReadWindow();
    if (PixelOf(shown, width - 1, 0).a == 255 && PixelOf(shown, 0, height - 1).a == 255) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Present scales the target into the window at its own shape, between black
// bars; at 640 x 480 the window shows the target exactly.
// Rows count from the top of the target; the rectangle holds through a
// reset, clears keep to it, and the presented picture is the whole target.
TEST_F(GlDeviceTest, ScissorKeepsDrawsAndClearsToItsRowsButNotThePresent) {
  gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  gl->SetScissorRect({0, 0, kTargetWidth, 100});
  DrawColorQuad(-1, -1, 1, 1, 0.5f, 0xFFFF0000);  // the scissor test is still off
  gl->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  EXPECT_EQ(gl->Reset(), 0);
  gl->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f);
  gl->SetScissorRect({10, 200, 20, 201});
  DrawColorQuad(-1, -1, 1, 1, 0.5f, 0xFF00FF00);
  gl->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  const struct {
    int x, y;
    Rgba want;
  } pixels[] = {
      {0, 0, {0, 0, 255, 255}},     {639, 99, {0, 0, 255, 255}},  {0, 100, {255, 0, 0, 255}},
      {10, 200, {0, 255, 0, 255}},  {19, 200, {0, 255, 0, 255}},  {20, 200, {255, 0, 0, 255}},
      {10, 199, {255, 0, 0, 255}},  {10, 201, {255, 0, 0, 255}},  {639, 479, {255, 0, 0, 255}},
  };
  for (const auto& p : pixels) {
    EXPECT_PIXEL(Pixel(p.x, p.y), p.want.r, p.want.g, p.want.b, p.want.a) << p.x << ", " << p.y;
  }
  gl->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  const ImageData target = gl->ReadTarget();
  EXPECT_EQ(gl->Present(), 0);
  EXPECT_EQ(gl->ReadWindow().rgba, target.rgba);
}

TEST_F(GlDeviceTest, PresentLetterboxesTheTargetInTheWindow) {
  // Every pixel its own colour, so a shift or a blur by one pixel shows.
  ImageData pattern{kTargetWidth, kTargetHeight, {}};
  for (int y = 0; y < kTargetHeight; ++y)
    for (int x = 0; x < kTargetWidth; ++x)
      pattern.rgba.insert(pattern.rgba.end(),
                          {uint8_t(x), uint8_t(y), uint8_t((x >> 8) * 64 + (y >> 8) * 16), 255});
  gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  PointSampling();
  gl->SetTexture(0, gl->CreateTexture(pattern, 1));
  DrawColorQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
  const ImageData target = gl->ReadTarget();
  std::set<uint32_t> colours;
  for (size_t i = 0; i < target.rgba.size(); i += 4)
    colours.insert(target.rgba[i] | target.rgba[i + 1] << 8 | target.rgba[i + 2] << 16);
  ASSERT_GT(colours.size(), 100000u) << "the pattern did not reach the target";
  EXPECT_EQ(gl->Present(), 0);
  EXPECT_EQ(gl->ReadWindow().rgba, target.rgba) << "640 x 480 shows the target as it is";

  // A hidden window may have come up on SDL's off-screen driver (when the
  // display could not be opened), whose surface keeps its first size.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
    GTEST_SKIP() << "no resizable back buffer on the " << SDL_GetCurrentVideoDriver() << " driver";

  // Top-left quarter red, the rest blue, in a white frame 8 pixels wide
  // that marks the picture's edges.
  gl->SetTexture(0, 0);
  gl->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f);
  constexpr float kFrameX = 16.0f / 640, kFrameY = 16.0f / 480;
  DrawColorQuad(-1 + kFrameX, -1 + kFrameY, 1 - kFrameX, 1 - kFrameY, 0.5f, 0xFF0000FF);
  DrawColorQuad(-1 + kFrameX, 0, 0, 1 - kFrameY, 0.5f, 0xFFFF0000);
  // Each size is wider or taller than the one before, so a back buffer
  // still at the old size shows as transparent.
  const struct {
    int width, height;
    int x, y, w, h;  // where the picture must be
  } windows[] = {
      {800, 450, 100, 0, 600, 450},
      {320, 960, 0, 360, 320, 240},
      {1280, 960, 0, 0, 1280, 960},
  };
  for (const auto& c : windows) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    window.SetClientSize(c.width, c.height);
    int width = 0, height = 0;
    window.DrawableSize(&width, &height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    ASSERT_TRUE(BackBufferCovers(*gl, c.width, c.height));
    const ImageData shown = gl->ReadWindow();
    ASSERT_EQ(shown.width, c.width);
    // The bars are black, right up to the picture's white edge.
    if (c.x > 0) {
      EXPECT_PIXEL(PixelOf(shown, 0, c.height / 2), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.x - 1, c.height / 2), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.x + c.w, c.height / 2), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.width - 1, c.height / 2), 0, 0, 0, 255);
    }
    if (c.y > 0) {
      EXPECT_PIXEL(PixelOf(shown, c.width / 2, 0), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.width / 2, c.y - 1), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.width / 2, c.y + c.h), 0, 0, 0, 255);
      EXPECT_PIXEL(PixelOf(shown, c.width / 2, c.height - 1), 0, 0, 0, 255);
    }
    EXPECT_PIXEL(PixelOf(shown, c.x, c.y), 255, 255, 255, 255);
    EXPECT_PIXEL(PixelOf(shown, c.x + c.w - 1, c.y + c.h - 1), 255, 255, 255, 255);
    // The red quarter keeps its shape: a square stays a square.
    EXPECT_PIXEL(PixelOf(shown, c.x + c.w / 4, c.y + c.h / 4), 255, 0, 0, 255);
    EXPECT_PIXEL(PixelOf(shown, c.x + c.w * 3 / 4, c.y + c.h / 4), 0, 0, 255, 255);
    EXPECT_PIXEL(PixelOf(shown, c.x + c.w / 4, c.y + c.h * 3 / 4), 0, 0, 255, 255);
  }
}

}  // namespace
