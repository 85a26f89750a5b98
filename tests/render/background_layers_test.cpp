#include "render/background_layers.h"

#include <cmath>
#include <iterator>

#include "assets/asset_manifest.h"
#include "game/game_world.h"
#include "render/camera.h"
#include "render_fixture.h"

namespace {

using BackgroundLayerTest = RenderTest;

Matrix CameraViewProjection() { return MatrixMultiply(CameraView(), CameraProjection()); }

TEST_F(BackgroundLayerTest, CopiesStandAtTheCamerasPeriodAndTheNext) {
  struct Case {
    float period, cameraX, first, second;
  };
  const Case cases[] = {
      {500, 0, 0, 500},
      {500, 499.9f, 0, 500},
      {500, 500, 500, 1000},
      {260, 300, 260, 520},
      {200, 1000, 1000, 1200},
      {200, 1199.99f, 1000, 1200},
      {200, -150, 0, 200},            // between minus one period and 0 truncates toward zero
      {200, 4e9f, 4e9f, 4e9f + 200},  // far beyond any run: no integer overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period << " camera " << c.cameraX);
    recorder.ClearLog();
    gameWorld.cameraPos.x = c.cameraX;
    DrawBackgroundLayer(skyModel, 0.5f, c.period, 41, 150, MatrixScaling(250, 250, 250),
                        MatrixIdentity());
    const std::vector<DrawnModel> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const Matrix& world = draws[i].world;
      // Scaled about the model's origin, then moved: period, y and z stay unscaled.
      EXPECT_FLOAT_EQ(world.m[3][0], i == 0 ? c.first : c.second);
      EXPECT_FLOAT_EQ(world.m[3][1], 41);
      EXPECT_FLOAT_EQ(world.m[3][2], 150);
      EXPECT_FLOAT_EQ(world.m[0][0], 250);
      EXPECT_EQ(draws[i].name, "Sky");
      EXPECT_EQ(draws[i].material.Diffuse.a, 0.5f);
    }
  }
}

// The sky (scale 250, 2 units wide, at z 150) seen from x: the view is 127
// units wide on either side there, so a copy 500 units wide is often wholly
// outside it.
TEST_F(BackgroundLayerTest, ACopyWhollyOutsideTheViewIsNotDrawn) {
  skyModel.collision = MakeCollisionMesh({{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}});
  const struct {
    float cameraX;
    std::vector<float> drawnAt;
  } cases[] = {
      {0, {0}}, {120, {0}}, {130, {0, 500}}, {370, {0, 500}}, {380, {500}}, {499, {500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.cameraX);
    recorder.ClearLog();
    gameWorld.cameraPos = {c.cameraX, 7, -15};
    DrawBackgroundLayer(skyModel, 1, 500, 41, 150, MatrixScaling(250, 250, 250),
                        CameraViewProjection());
    std::vector<float> drawnAt;
    for (const DrawnModel& draw : Draws()) drawnAt.push_back(TranslationX(draw.world));
    EXPECT_EQ(drawnAt, c.drawnAt);
  }
}

TEST_F(BackgroundLayerTest, AZeroWeightThemeCostsNothing) {
  gameWorld.themeWeights[0] = 0;
  gameWorld.themeWeights[2] = 1e-6f;
  DrawBackground(CameraViewProjection());
  // Only the sea of theme 2: two transforms, two draws, nothing for the others.
  EXPECT_EQ(recorder.Count(CallKind::SetTransform), 2u);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"BG3_Sea", "BG3_Sea"}));
}

// Every layer is read from its first mip level only; everything drawn after
// the background gets the frame's trilinear filter back.
TEST_F(BackgroundLayerTest, LayersReadTheFirstMipLevelOnly) {
  for (int theme = 0; theme < kThemeCount; ++theme) gameWorld.themeWeights[theme] = 1;
  DrawBackground(CameraViewProjection());
  uint32_t mipFilter = D3DTEXF_LINEAR;
  int draws = 0;
  for (const RecordedCall& call : recorder.Calls()) {
    if (call.kind == CallKind::SetSamplerState && call.state == D3DSAMP_MIPFILTER) mipFilter = call.value;
    if (call.kind != CallKind::DrawSubset) continue;
    ++draws;
    EXPECT_EQ(mipFilter, D3DTEXF_NONE) << "draw " << draws;
  }
  EXPECT_EQ(draws, 2 * static_cast<int>(std::size(kBackgroundLayers)));
  EXPECT_EQ(mipFilter, D3DTEXF_LINEAR);
}

// The model height of a meadow layer that the camera at height 7 sees at
// pixel row `pixel`: the view is 60 degrees high over 480 rows.
float HeightAtPixel(ModelId model, float pixel) {
  const BackgroundLayer& layer = *LayerOf(model);
  const float halfView = (layer.z + 15) * std::tan(3.14159265f / 6);
  return (7 + (1 - pixel / 240) * halfView - layer.y) / layer.scale;
}

// A cover edge at pixel 240 leaves row 240 (centre 240.5) and hides from the
// row after, one row being kept to spare for the rasteriser's rounding.
TEST_F(BackgroundLayerTest, LayersBehindANearerOneAtFullWeightStopAtTheRowsItHides) {
  const LayerCover middle{true, HeightAtPixel(ModelId::BG1Mountain1, 240), -1};
  const LayerCover higher{true, HeightAtPixel(ModelId::BG1Mountain2, 120), -1};
  const LayerCover endsAbove{true, middle.top, HeightAtPixel(ModelId::BG1Mountain1, 479)};
  const struct {
    const char* name;
    float weight;
    LayerCover nearest, farMountain;
    int skyRows, farRows;  // 480: drawn whole, without the scissor
  } cases[] = {
      {"near mountain hides the lower half", 1, middle, {}, 241, 241},
      {"far mountain hides more of the sky", 1, middle, higher, 121, 241},
      {"fading", 0.99f, middle, {}, 480, 480},
      {"cover ends above the bottom row", 1, endsAbove, {}, 480, 480},
      {"nothing hidden", 1, {}, {}, 480, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.ClearLog();
    gameWorld.cameraPos = {333, 7, -15};
    gameWorld.themeWeights[0] = c.weight;
    bg1Mountain1Model.cover = c.nearest;
    bg1Mountain2Model.cover = c.farMountain;
    DrawBackground(CameraViewProjection());
    const std::vector<DrawnModel> draws = Draws();
    ASSERT_EQ(draws.size(), 6u);
    const int rows[] = {c.skyRows, c.farRows, 480};
    for (size_t i = 0; i < draws.size(); ++i) {
      const int want = rows[i / 2];
      EXPECT_EQ(draws[i].scissorTest, want < 480 ? 1u : 0u) << draws[i].name;
      if (want < 480) {
        EXPECT_EQ(draws[i].scissor.top, 0);
        EXPECT_EQ(draws[i].scissor.left, 0);
        EXPECT_EQ(draws[i].scissor.right, 640);
        EXPECT_EQ(draws[i].scissor.bottom, want) << draws[i].name;
      }
    }
    EXPECT_EQ(recorder.RenderStateValue(D3DRS_SCISSORTESTENABLE), 0u) << "left on after the layers";
  }
}

}  // namespace
