/*
 * Checks how DrawModel, DrawModelFaded and ReleaseModel turn a MeshModel record into device calls,
 * using a RecordingDevice that stands in for the global device during each test. SetUp builds a
 * record with two subsets, the first textured and the second not, and clears the log so only the
 * test's own calls are seen. Tests then read the logged calls in order, or the live handles, and
 * TearDown restores the previous device.
 */
#include "assets/mesh_model.h"

#include <gtest/gtest.h>

#include "support/recording_device.h"

namespace {

// Only the diffuse red and alpha vary between materials; the other fields are fixed but
// non-default, so a draw that drops or rewrites any of them shows up in ExpectSame.
Material Paint(float r, float a) {
  Material material;
  material.Diffuse = {r, 0.25f, 0.5f, a};
  material.Ambient = material.Diffuse;
  material.Specular = {0.9f, 0.8f, 0.7f, 1};
  material.Emissive = {0.1f, 0.1f, 0.1f, 0};
  material.Power = 12;
  return material;
}

// Exact equality, not a tolerance: the draws are expected to pass the stored floats through
// unchanged.
void ExpectSameColor(const ColorValue& a, const ColorValue& b, const char* which) {
  EXPECT_EQ(a.r, b.r) << which;
  EXPECT_EQ(a.g, b.g) << which;
  EXPECT_EQ(a.b, b.b) << which;
  EXPECT_EQ(a.a, b.a) << which;
}

void ExpectSame(const Material& a, const Material& b) {
  ExpectSameColor(a.Diffuse, b.Diffuse, "diffuse");
  ExpectSameColor(a.Ambient, b.Ambient, "ambient");
  ExpectSameColor(a.Specular, b.Specular, "specular");
  ExpectSameColor(a.Emissive, b.Emissive, "emissive");
  EXPECT_EQ(a.Power, b.Power);
}

class MeshModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = device;
    device = &recorder;
    // Two subsets: the first textured, the second not.
    model.mesh = recorder.CreateMesh(MeshData{});
    model.materialCount = 2;
    model.materials = {Paint(0.2f, 1), Paint(0.6f, 0.5f)};
    // Handle 0 in the second slot means that subset has no texture.
    model.textures = {recorder.CreateTexture(ImageData{}, 0), 0};
    recorder.ClearLog();
  }
  void TearDown() override { device = previous_; }

  RecordingDevice recorder;
  MeshModel model;

 private:
  Device* previous_ = nullptr;
};

// A default record has mesh 0, which every call here must treat as nothing to draw or free.
TEST_F(MeshModelTest, AnEmptyRecordDrawsAndReleasesNothing) {
  MeshModel empty;
  DrawModel(empty);
  DrawModelFaded(empty, 0.5f);
  ReleaseModel(empty);
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(MeshModelTest, DrawSetsMaterialThenTextureThenDrawsEachSubset) {
  const TextureHandle texture = model.textures[0];
  DrawModel(model);
  const auto& calls = recorder.Calls();
  // Two subsets times three calls each (material, texture, draw) gives 6.
  ASSERT_EQ(calls.size(), 6u);
  const CallKind order[] = {CallKind::SetMaterial, CallKind::SetTexture, CallKind::DrawSubset};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].kind, order[i % 3]) << i;
  ExpectSame(calls[0].material, model.materials[0]);
  EXPECT_EQ(calls[1].handle, texture);
  EXPECT_EQ(calls[2].value, 0u);
  ExpectSame(calls[3].material, model.materials[1]);
  // The untextured subset unbinds stage 0 rather than inheriting the texture before it.
  EXPECT_EQ(calls[4].stage, 0u);
  EXPECT_EQ(calls[4].handle, 0u);
  EXPECT_EQ(calls[5].value, 1u);
  EXPECT_EQ(calls[5].handle, model.mesh);
  EXPECT_EQ(recorder.BoundTexture(0), 0u);
}

TEST_F(MeshModelTest, FadedDrawLightsByOwnColourAndLeavesStoredMaterials) {
  const std::vector<Material> stored = model.materials;
  for (float alpha : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(alpha);
    recorder.ClearLog();
    DrawModelFaded(model, alpha);
    std::vector<Material> set;
    for (const RecordedCall& call : recorder.Calls())
      if (call.kind == CallKind::SetMaterial) set.push_back(call.material);
    ASSERT_EQ(set.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      Material expected = stored[i];
      expected.Emissive = stored[i].Diffuse;  // even at alpha 1 this differs from DrawModel
      expected.Diffuse.a = alpha;
      ExpectSame(set[i], expected);
    }
    EXPECT_EQ(recorder.Count(CallKind::DrawSubset), 2u);
  }
  for (size_t i = 0; i < 2; ++i) ExpectSame(model.materials[i], stored[i]);

  recorder.ClearLog();
  DrawModel(model);
  ExpectSame(recorder.Calls()[0].material, stored[0]);
}

// The second ReleaseModel runs on an emptied record and must free nothing; badReleases counts
// releases of handles that were not live.
TEST_F(MeshModelTest, ReleaseFreesEverythingOnceAndEmptiesTheRecord) {
  const MeshHandle mesh = model.mesh;
  const TextureHandle texture = model.textures[0];
  ReleaseModel(model);
  EXPECT_FALSE(recorder.IsLiveMesh(mesh));
  EXPECT_FALSE(recorder.IsLiveTexture(texture));
  EXPECT_EQ(model.mesh, 0u);
  EXPECT_EQ(model.materialCount, 0u);

  recorder.ClearLog();
  ReleaseModel(model);
  DrawModel(model);
  DrawModelFaded(model, 1);
  EXPECT_TRUE(recorder.Calls().empty()) << "a released record is inert";
  EXPECT_EQ(recorder.badReleases, 0);
}

}  // namespace
