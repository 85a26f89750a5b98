// Every model the game loads: present under its manifest name, readable the
// way the game reads it, and drawable as the game draws it (a material per
// subset that still shows on faces turned from the light, textures that
// exist relative to the game folder).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

// Runs once per model file named in the manifest, each path relative to the game folder; every
// test loads its model afresh.
class CatalogueModel : public testing::TestWithParam<const char*> {};

TEST_P(CatalogueModel, IsATextXFileThatLoads) {
  const std::string path = GetParam();
  std::ifstream file(GameRoot() / path);
  std::string header;
  std::getline(file, header);
  // Only the first 16 characters must match the text .x header, so whatever follows them on that
  // line is not checked.
  EXPECT_EQ(header.substr(0, 16), "xof 0303txt 0032");

  const LoadedModel m = LoadModel(path);
  // The importer travels inside LoadedModel, so its error string is still readable when the scene
  // is null.
  ASSERT_NE(m.scene, nullptr) << m.importer->GetErrorString();
  EXPECT_GT(m.scene->mNumMeshes, 0u);
  // Flatten keeps only three-index faces, so an empty list means no triangle was reachable from
  // the root node.
  EXPECT_FALSE(m.triangles.empty());
}

TEST_P(CatalogueModel, EveryMaterialGlowsAndEveryTextureExists) {
  const LoadedModel m = LoadModel(GetParam());
  ASSERT_NE(m.scene, nullptr);
  ASSERT_GT(m.scene->mNumMaterials, 0u);
  for (unsigned i = 0; i < m.scene->mNumMaterials; ++i) {
    const aiMaterial* mat = m.scene->mMaterials[i];
    aiColor4D emissive, diffuse;
    ASSERT_EQ(mat->Get(AI_MATKEY_COLOR_EMISSIVE, emissive), AI_SUCCESS);
    ASSERT_EQ(mat->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse), AI_SUCCESS);
    // An emissive sum above 0.1 keeps faces turned away from the light visible; diffuse alpha 1
    // keeps the material opaque.
    EXPECT_GT(emissive.r + emissive.g + emissive.b, 0.1f) << "material " << i;
    EXPECT_FLOAT_EQ(diffuse.a, 1.0f) << "material " << i;
    aiString texture;
    if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
      const std::string name = texture.C_Str();
      // A backslash is rejected outright before the name is looked up under the game folder.
      EXPECT_EQ(name.find('\\'), std::string::npos) << name;
      EXPECT_TRUE(std::filesystem::is_regular_file(GameRoot() / name)) << name;
      // LoadImage gives width 0 when the file cannot be decoded, so this proves the texture is a
      // readable image, not just present.
      EXPECT_GT(LoadImage(GameRoot() / name).width, 0) << name;
    }
  }
}

TEST_P(CatalogueModel, TexturedMeshesCarryCoordinatesInsideTheImage) {
  const LoadedModel m = LoadModel(GetParam());
  ASSERT_NE(m.scene, nullptr);
  for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
    const aiMesh* mesh = m.scene->mMeshes[i];
    ASSERT_TRUE(mesh->HasNormals());
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      EXPECT_NEAR(mesh->mNormals[v].Length(), 1.0f, 1e-3f) << "mesh " << i << " vertex " << v;
    }
    aiString texture;
    // A mesh whose material names no diffuse texture needs no coordinates and is skipped after its
    // normals are checked.
    if (m.scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) != AI_SUCCESS) {
      continue;
    }
    ASSERT_TRUE(mesh->HasTextureCoords(0)) << "mesh " << i;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      const aiVector3D uv = mesh->mTextureCoords[0][v];
      // Coordinates must lie in 0..1 inclusive on both axes, so no vertex reaches past the image's
      // edges.
      EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
    }
  }
}

std::vector<const char*> ManifestFiles() {
  std::vector<const char*> files;
  for (const ManifestModel& model : kManifestModels) files.push_back(model.file);
  return files;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CatalogueModel, testing::ValuesIn(ManifestFiles()),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names come from the file stem with every non-alphanumeric
                           // character turned into '_', e.g. "Material/Stage/Ice.x" gives "Ice".
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name) {
                             // The cast keeps bytes above 127 from reaching isalnum as negative
                             // values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
