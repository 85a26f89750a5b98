// Whole frames of the generated scenery on the OpenGL device, drawn with the
// parts that nearer layers hide left out and again with everything drawn:
// the pictures must be the same to the bit.
#include <iterator>
#include <utility>

#include "generated_scene_fixture.h"

namespace {

using BackgroundCoverTest = GeneratedSceneTest;

TEST_F(BackgroundCoverTest, LeavingOutHiddenRowsChangesNoPixel) {
  for (ModelId keyed : {ModelId::BG1Mountain1, ModelId::BG1Mountain2, ModelId::BG2Mountain,
                        ModelId::BG4Mountain, ModelId::BG4Snow})
    ASSERT_TRUE(SlotOf(keyed).cover.hides)
        << ModelPath(keyed) << " hides nothing: the test would prove nothing";
  const struct {
    float weights[kThemeCount];
    float cameraX;
  } cases[] = {
      {{1, 0, 0, 0}, 0},      {{1, 0, 0, 0}, 437.25f}, {{0, 1, 0, 0}, 262.5f},
      {{0, 0, 0, 1}, 790.5f}, {{0, 0, 0, 1}, 1999.9f}, {{0, 0.4f, 0, 0.6f}, 760},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << ", weights " << c.weights[0] << " "
                                    << c.weights[1] << " " << c.weights[2] << " " << c.weights[3]);
    gameWorld.cameraPos.x = c.cameraX;
    gameWorld.playerPos.x = c.cameraX;
    for (int theme = 0; theme < kThemeCount; ++theme)
      gameWorld.themeWeights[theme] = c.weights[theme];
    const ImageData cut = Frame();
    LayerCover covers[std::size(kBackgroundLayers)];
    for (size_t i = 0; i < std::size(kBackgroundLayers); ++i)
      covers[i] = std::exchange(SlotOf(kBackgroundLayers[i].model).cover, LayerCover{});
    const ImageData whole = Frame();
    for (size_t i = 0; i < std::size(kBackgroundLayers); ++i)
      SlotOf(kBackgroundLayers[i].model).cover = covers[i];
    EXPECT_TRUE(cut.rgba == whole.rgba);
  }
}

}  // namespace
