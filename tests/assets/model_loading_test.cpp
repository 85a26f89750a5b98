/*
 * Checks that LoadModel and LoadModelKeyed read X files written into a scratch data folder into a
 * MeshModel, creating one mesh and one texture per textured material on a RecordingDevice. Each
 * test writes its files with WriteXFile and WriteKeyedBmp, loads, then inspects the record, the
 * recorded images and what was printed to stderr. TearDown releases the model before restoring the
 * previous device, so each test ends with its device resources freed.
 */
#include <gtest/gtest.h>

#include "asset_files.h"
#include "assets/mesh_model.h"
#include "support/recording_device.h"

namespace {

class ModelLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = device;
    device = &recorder;
  }
  void TearDown() override {
    ReleaseModel(model);
    device = previous_;
  }

  std::vector<uint8_t> PixelsOf(TextureHandle texture) const {
    return recorder.ImageOf(texture).rgba;
  }

  ScratchDataFolder scratch;
  RecordingDevice recorder;
  MeshModel model;

 private:
  Device* previous_ = nullptr;
};

// Three materials cover the cases: a texture that exists, no texture name, and a name whose file
// is absent; only the absent one may produce a stderr line.
TEST_F(ModelLoadingTest, OneMaterialAndTexturePerSubsetWithAmbientFromDiffuse) {
  WriteKeyedBmp("Material/skin.bmp");
  WriteXFile("Material/Thing.x", {{0.2f, 0.4f, 0.6f, 0.8f, "Material/skin.bmp"},
                                  {0.9f, 0.7f, 0.5f, 1.0f, ""},
                                  {0.1f, 0.1f, 0.1f, 0.5f, "Material/gone.bmp"}});
  testing::internal::CaptureStderr();
  LoadModel(DataPath("Material/Thing.x").c_str(), model);
  const std::string errors = testing::internal::GetCapturedStderr();

  ASSERT_NE(model.mesh, 0u);
  ASSERT_EQ(model.materialCount, 3u);
  ASSERT_EQ(model.materials.size(), 3u);
  ASSERT_EQ(model.textures.size(), 3u);
  EXPECT_EQ(recorder.MeshOf(model.mesh).subsets.size(), 3u);
  EXPECT_EQ(model.collision.triangles.size(), 3u);
  const float diffuse[3][4] = {
      {0.2f, 0.4f, 0.6f, 0.8f}, {0.9f, 0.7f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Material& m = model.materials[i];
    EXPECT_FLOAT_EQ(m.Diffuse.r, diffuse[i][0]);
    EXPECT_FLOAT_EQ(m.Diffuse.a, diffuse[i][3]);
    EXPECT_EQ(m.Ambient.r, m.Diffuse.r);
    EXPECT_EQ(m.Ambient.g, m.Diffuse.g);
    EXPECT_EQ(m.Ambient.b, m.Diffuse.b);
    EXPECT_EQ(m.Ambient.a, m.Diffuse.a);
    EXPECT_FLOAT_EQ(m.Power, 8);
  }
  ASSERT_NE(model.textures[0], 0u);
  // Per the message, a mip level count of 0 is how the recorder shows a full chain was asked for.
  EXPECT_EQ(recorder.MipLevelsOf(model.textures[0]), 0u) << "model textures get a full mip chain";
  // The plain loader keeps the key colour.
  EXPECT_EQ(PixelsOf(model.textures[0]), (std::vector<uint8_t>{255, 0, 110, 255, 10, 20, 30, 255}));
  EXPECT_EQ(model.textures[1], 0u);
  EXPECT_EQ(model.textures[2], 0u);
  EXPECT_NE(errors.find("Material/gone.bmp"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST_F(ModelLoadingTest, KeyedLoaderClearsTheKeyColourOnly) {
  WriteKeyedBmp("Material/mountain.bmp");
  WriteXFile("Material/Mountain.x", {{1, 1, 1, 1, "Material/mountain.bmp"}});
  LoadModelKeyed(DataPath("Material/Mountain.x").c_str(), model);
  ASSERT_EQ(model.materialCount, 1u);
  ASSERT_NE(model.textures[0], 0u);
  // The keyed loader zeroes the key pixel entirely, alpha included, and leaves the other pixel as
  // it was.
  EXPECT_EQ(PixelsOf(model.textures[0]), (std::vector<uint8_t>{0, 0, 0, 0, 10, 20, 30, 255}));
}

// The model sits in Material/Stage, so "here.bmp" is found only because names resolve from the
// data root, and "beside.bmp", present next to the model, is reported as missing.
TEST_F(ModelLoadingTest, TextureNamesAreFromTheWorkingDirectoryNotTheModelsFolder) {
  WriteKeyedBmp("here.bmp");
  WriteKeyedBmp("Material/Stage/beside.bmp");
  WriteXFile("Material/Stage/Layer.x", {{1, 1, 1, 1, "here.bmp"}, {1, 1, 1, 1, "beside.bmp"}});
  testing::internal::CaptureStderr();
  LoadModel(DataPath("Material/Stage/Layer.x").c_str(), model);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(model.materialCount, 2u);
  EXPECT_NE(model.textures[0], 0u);
  EXPECT_EQ(model.textures[1], 0u);
  EXPECT_NE(errors.find("beside.bmp"), std::string::npos) << errors;
}

// Both loaders are tried on absent files: the record stays empty, no device call is made, each
// path is named on stderr, and drawing the empty record does nothing.
TEST_F(ModelLoadingTest, AMissingFileLeavesTheRecordEmptyAndSaysWhich) {
  testing::internal::CaptureStderr();
  LoadModel(DataPath("Material/Nowhere.x").c_str(), model);
  LoadModelKeyed(DataPath("Material/Nowhere2.x").c_str(), model);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(model.mesh, 0u);
  EXPECT_EQ(model.materialCount, 0u);
  EXPECT_TRUE(recorder.Calls().empty());
  EXPECT_NE(errors.find("Material/Nowhere.x"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Material/Nowhere2.x"), std::string::npos) << errors;
  DrawModel(model);
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(ModelLoadingTest, LoadedThenReleasedLeavesNothingOnTheDevice) {
  WriteKeyedBmp("a.bmp");
  WriteXFile("m.x", {{1, 0, 0, 1, "a.bmp"}, {0, 1, 0, 1, "a.bmp"}});
  LoadModel(DataPath("m.x").c_str(), model);
  // Both materials name the same file, yet each gets its own texture, so two are live.
  EXPECT_EQ(recorder.LiveMeshes(), 1u);
  EXPECT_EQ(recorder.LiveTextures(), 2u);
  ReleaseModel(model);
  ReleaseModel(model);
  EXPECT_EQ(recorder.LiveMeshes(), 0u);
  EXPECT_EQ(recorder.LiveTextures(), 0u);
  EXPECT_EQ(recorder.badReleases, 0);
}

}  // namespace
