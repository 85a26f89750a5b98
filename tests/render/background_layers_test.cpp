#include "render/background_layers.h"

#include <iterator>

#include "assets/asset_manifest.h"
#include "game/game_world.h"
#include "render_fixture.h"

namespace {

using BackgroundLayerTest = RenderTest;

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
    DrawBackgroundLayer(skyModel, 0.5f, c.period, 41, 150, MatrixScaling(250, 250, 250));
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

TEST_F(BackgroundLayerTest, AZeroWeightThemeCostsNothing) {
  gameWorld.themeWeights[0] = 0;
  gameWorld.themeWeights[2] = 1e-6f;
  DrawBackground();
  // Only the sea of theme 2: two transforms, two draws, nothing for the others.
  EXPECT_EQ(recorder.Count(CallKind::SetTransform), 2u);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"BG3_Sea", "BG3_Sea"}));
}

// Every layer is read from its first mip level only; everything drawn after
// the background gets the frame's trilinear filter back.
TEST_F(BackgroundLayerTest, LayersReadTheFirstMipLevelOnly) {
  for (int theme = 0; theme < kThemeCount; ++theme) gameWorld.themeWeights[theme] = 1;
  DrawBackground();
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

}  // namespace
