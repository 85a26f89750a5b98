// Every model the game loads: present under its catalogue name, readable the
// way the game reads it, and drawable as the game draws it (a material per
// subset that still shows on faces turned from the light, textures that
// exist relative to the game folder).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <string>

#include "generated_material.h"

namespace {

const char* const kCatalogue[] = {
    "Material/Snowman/Body.x",     "Material/Snowman/Hand_L.x",    "Material/Snowman/Hand_R.x",
    "Material/Snowman/Noze.x",     "Material/Snowman/Muffler.x",   "Material/Snowman/Bucket.x",
    "Material/Screen/Title1.x",    "Material/Screen/Title2.x",     "Material/Screen/Push.x",
    "Material/Screen/Enter.x",     "Material/Score/Meter.x",       "Material/Score/HiScore_mj.x",
    "Material/Score/Score_mj.x",   "Material/Screen/GameOver.x",   "Material/Score/No_0.x",
    "Material/Score/No_1.x",       "Material/Score/No_2.x",        "Material/Score/No_3.x",
    "Material/Score/No_4.x",       "Material/Score/No_5.x",        "Material/Score/No_6.x",
    "Material/Score/No_7.x",       "Material/Score/No_8.x",        "Material/Score/No_9.x",
    "Material/Stage/Tulip1.x",     "Material/Stage/Tulip2.x",      "Material/Stage/Tulip3.x",
    "Material/Stage/Tree.x",       "Material/Stage/Tree2.x",       "Material/Stage/borad.x",
    "Material/Stage/kusaari.x",    "Material/Stage/Akatuti.x",     "Material/Stage/Sand.x",
    "Material/Stage/Ice.x",        "Material/Stage/Sky.x",         "Material/Stage/BG1_Mountain1.x",
    "Material/Stage/BG1_Mountain2.x", "Material/Stage/BG2_Sky.x",  "Material/Stage/BG2_Mountain.x",
    "Material/Stage/BG3_Sea.x",    "Material/Stage/BG4_Sky.x",     "Material/Stage/BG4_Mountain.x",
    "Material/Stage/BG4_Snow.x",
};

class CatalogueModel : public testing::TestWithParam<const char*> {};

TEST_P(CatalogueModel, IsATextXFileThatLoads) {
  const std::string path = GetParam();
  std::ifstream file(GameRoot() / path);
  std::string header;
  std::getline(file, header);
  EXPECT_EQ(header.substr(0, 16), "xof 0303txt 0032");

  const LoadedModel m = LoadModel(path);
  ASSERT_NE(m.scene, nullptr) << m.importer->GetErrorString();
  EXPECT_GT(m.scene->mNumMeshes, 0u);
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
    EXPECT_GT(emissive.r + emissive.g + emissive.b, 0.1f) << "material " << i;
    EXPECT_FLOAT_EQ(diffuse.a, 1.0f) << "material " << i;
    aiString texture;
    if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
      const std::string name = texture.C_Str();
      EXPECT_EQ(name.find('\\'), std::string::npos) << name;
      EXPECT_TRUE(std::filesystem::is_regular_file(GameRoot() / name)) << name;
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
    if (m.scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) != AI_SUCCESS) {
      continue;
    }
    ASSERT_TRUE(mesh->HasTextureCoords(0)) << "mesh " << i;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      const aiVector3D uv = mesh->mTextureCoords[0][v];
      EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFortyThree, CatalogueModel, testing::ValuesIn(kCatalogue),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
