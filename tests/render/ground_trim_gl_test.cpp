// Whole frames of the generated course on the OpenGL device, with the blocks
// drawn without what lies below the camera's view and again whole: the
// pictures must be the same to the bit, with the highest blocks too.
#include "generated_scene_fixture.h"
#include "platform/model_file.h"

namespace {

using GroundTrimTest = GeneratedSceneTest;

TEST_F(GroundTrimTest, LeavingOutWhatLiesBelowTheViewChangesNoPixel) {
  const FloorPlane floor = GroundFloorInView();
  // The floor must leave something out, or the test would prove nothing.
  ModelFile block;
  std::string error;
  ASSERT_TRUE(ReadModelFile(DataPath(ModelPath(ModelId::Ground1)).c_str(), block, &error)) << error;
  const size_t whole = block.mesh.indices.size();
  DropTrianglesBelow(block.mesh, floor);
  ASSERT_LT(block.mesh.indices.size(), whole * 3 / 4);

  const float cameraXs[] = {0, 37.5f, 101.25f};
  std::vector<ImageData> frames[2];
  for (const bool trimmed : {false, true}) {
    ReleaseAssets();
    groundFloor = trimmed ? std::optional<FloorPlane>(floor) : std::nullopt;
    randomSeedOverride = 5;  // the same clouds both times
    InitGame();
    for (const float x : cameraXs) {
      gameWorld.cameraPos.x = x;
      gameWorld.playerPos.x = x;
      // Every kind of block, from the lowest to the highest step.
      for (int i = 0; i < kSegmentCount; ++i)
        gameWorld.segments[i] = {x + 2.0f * (i - kSegmentCount / 2), 2.0f * (i % 5), 1 + i % 4};
      frames[trimmed].push_back(Frame());
    }
  }
  groundFloor.reset();
  randomSeedOverride.reset();
  for (size_t i = 0; i < std::size(cameraXs); ++i)
    EXPECT_TRUE(frames[0][i].rgba == frames[1][i].rgba) << "camera at " << cameraXs[i];
}

}  // namespace
