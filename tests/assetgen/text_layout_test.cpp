// The 3D lettering where the game places it (camera at (x, 7, -15) looking
// along +z, 60 degrees high at 4:3): each text fits the view, texts meant to
// sit side by side do not run into each other, and digits read as digits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

// Half the view's width and height at world depth z (camera at z -15).
float HalfWidthAt(float z) { return (z + 15) * std::tan(0.5236f) * 4 / 3; }
float HalfHeightAt(float z) { return (z + 15) * std::tan(0.5236f); }

struct Placed {
  float left, right, bottom, top;
};

// Bounds of a text model drawn at (x, y) with a uniform scale.
Placed Place(const char* path, float x, float y, float scale = 1) {
  const LoadedModel m = LoadModel(path);
  EXPECT_NE(m.scene, nullptr) << path;
  return {x + scale * m.bounds.lo.x, x + scale * m.bounds.hi.x, y + scale * m.bounds.lo.y,
          y + scale * m.bounds.hi.y};
}

void ExpectInView(const Placed& p, float z, const char* what) {
  EXPECT_GT(p.left, -HalfWidthAt(z)) << what;
  EXPECT_LT(p.right, HalfWidthAt(z)) << what;
  EXPECT_GT(p.bottom, 7 - HalfHeightAt(z)) << what;
  EXPECT_LT(p.top, 7 + HalfHeightAt(z)) << what;
}

TEST(Title, HalvesAreAtMostNineWideAndReadAsOneLineInView) {
  const LoadedModel first = LoadModel(ModelPath(ModelId::Title1));
  const LoadedModel second = LoadModel(ModelPath(ModelId::Title2));
  EXPECT_LE(first.bounds.Width(), 9.0f);
  EXPECT_LE(second.bounds.Width(), 9.0f);
  const Placed a = Place(ModelPath(ModelId::Title1), -6, 10.5f);
  const Placed b = Place(ModelPath(ModelId::Title2), 4, 10.5f);
  ExpectInView(a, 0, "Title1");
  ExpectInView(b, 0, "Title2");
  EXPECT_LT(a.right, b.left);
  EXPECT_LT(b.left - a.right, 1.0f) << "the halves drift apart";
  EXPECT_NEAR(a.bottom, b.bottom, 1e-4f);
}

TEST(Prompts, PushAndEnterAtHalfSizeSitApartInView) {
  const Placed push = Place(ModelPath(ModelId::Push), -3, 7, 0.5f);
  const Placed enter = Place(ModelPath(ModelId::Enter), 2, 7, 0.5f);
  ExpectInView(push, -4, "Push");
  ExpectInView(enter, -4, "Enter");
  EXPECT_GT(enter.left - push.right, 0.3f);
  EXPECT_LT(enter.left - push.right, 2.0f);
  ExpectInView(Place(ModelPath(ModelId::GameOver), -0.1f, 10, 1), -4, "GameOver");
}

// The top of the score line: labels at y 15.1 under the view's top edge, the
// digits 1 unit apart at y 14, the meter sign after each number.
TEST(ScoreLine, LabelsDigitsAndMetersFitWithoutOverlap) {
  const Placed best = Place(ModelPath(ModelId::HiScoreLabel), -9, 15.1f);
  const Placed score = Place(ModelPath(ModelId::ScoreLabel), 6, 15.1f);
  ExpectInView(best, 0, "HiScore_mj");
  ExpectInView(score, 0, "Score_mj");
  const Placed bestLast = Place(ModelPath(ModelId::Digit8), -6.5f, 14);
  const Placed bestMeter = Place(ModelPath(ModelId::Meter), -5, 14);
  const Placed scoreFirst = Place(ModelPath(ModelId::Digit8), 5, 14);
  const Placed scoreLast = Place(ModelPath(ModelId::Digit8), 9, 14);
  const Placed scoreMeter = Place(ModelPath(ModelId::Meter), 10.5f, 14);
  ExpectInView(Place(ModelPath(ModelId::Digit8), -10.5f, 14), 0, "first best digit");
  ExpectInView(scoreMeter, 0, "meter after the score");
  EXPECT_LT(bestLast.right, bestMeter.left);
  EXPECT_LT(scoreLast.right, scoreMeter.left);
  EXPECT_LT(bestMeter.right, score.left);
  EXPECT_LT(best.right, scoreFirst.left);
  EXPECT_GT(best.bottom, bestLast.top) << "label runs into the digits";
  EXPECT_NEAR(bestMeter.bottom, bestLast.bottom, 0.01f) << "the meter sign sits on the digits' line";
}

TEST(Digits, AreAboutPointEightWideOneTallAndCentred) {
  std::set<std::set<std::pair<int, int>>> shapes;
  for (int d = 0; d <= 9; ++d) {
    const std::string path = ModelPath(DigitModel(d));
    const LoadedModel m = LoadModel(path);
    ASSERT_NE(m.scene, nullptr) << path;
    EXPECT_GT(m.bounds.Width(), 0.3f) << path;  // a 1 is narrower than the rest
    EXPECT_LE(m.bounds.Width(), 0.9f) << path;
    EXPECT_NEAR(m.bounds.Height(), 1.0f, 0.1f) << path;
    EXPECT_NEAR(m.bounds.CentreY(), 0.0f, 0.05f) << path;
    EXPECT_LT(std::abs(m.bounds.lo.x), 0.45f) << path;
    EXPECT_LT(m.bounds.hi.x, 0.45f) << path;
    std::set<std::pair<int, int>> outline;  // the corners seen from the front
    for (const aiVector3D& p : m.positions) {
      outline.insert({static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))});
    }
    shapes.insert(outline);
  }
  EXPECT_EQ(shapes.size(), 10u) << "two digits share one shape";
}

// A 7 has its bar across the top and its stroke ending low on the left: a
// text model mirrored by the loader's handedness would show it on the right.
TEST(Digits, ReadLeftToRightWithTheFrontTowardsTheCamera) {
  const LoadedModel seven = LoadModel(ModelPath(ModelId::Digit7));
  ASSERT_NE(seven.scene, nullptr);
  const Bounds& b = seven.bounds;
  float lowest = 1e9f, lowestX = 0;
  for (const aiVector3D& p : seven.positions) {
    if (p.y < lowest - 1e-4f) {
      lowest = p.y;
      lowestX = p.x;
    }
  }
  EXPECT_LT(lowestX, b.CentreX());
  EXPECT_LT(b.lo.z, 0.0f);
  // The faces on the -z side carry the first (front) material.
  for (unsigned i = 0; i < seven.scene->mNumMeshes; ++i) {
    const aiMesh* mesh = seven.scene->mMeshes[i];
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      if (mesh->mNormals[v].z < -0.99f) {
        EXPECT_EQ(mesh->mMaterialIndex, 0u);
      }
    }
  }
}

// GAME OVER and the prompt stand before every theme's sky, from pale blue
// and white to orange: each carries a dark rim, set behind its letters and
// wider than them all round, that its bright letters stand out from.
TEST(Prompts, GameOverAndPushEnterStandOnADarkRim) {
  const auto luma = [](const aiColor4D& c) { return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b); };
  for (const char* path : {ModelPath(ModelId::GameOver), ModelPath(ModelId::Push), ModelPath(ModelId::Enter)}) {
    const LoadedModel m = LoadModel(path);
    ASSERT_NE(m.scene, nullptr) << path;
    // The front faces, nearest the camera, and the rim: the darkest material.
    Bounds front, rim;
    float frontZ = 1e9f, rimLuma = 1e9f, frontLuma = 0;
    unsigned rimMaterial = 0;
    for (unsigned i = 0; i < m.scene->mNumMaterials; ++i) {
      aiColor4D diffuse;
      m.scene->mMaterials[i]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
      if (luma(diffuse) < rimLuma) std::tie(rimLuma, rimMaterial) = std::make_tuple(luma(diffuse), i);
      if (i == 0) frontLuma = luma(diffuse);
    }
    for (const aiVector3D& p : m.positions) frontZ = std::min(frontZ, p.z);
    for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
      const aiMesh* mesh = m.scene->mMeshes[i];
      Bounds& b = mesh->mMaterialIndex == rimMaterial ? rim : front;
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        if (&b == &front && p.z > frontZ + 1e-4f) continue;
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
      }
    }
    EXPECT_LT(rimLuma, 40) << path;
    EXPECT_GT(frontLuma - rimLuma, 90) << path;
    EXPECT_GT(rim.lo.z, frontZ) << path << ": the rim stands behind the letters";
    const float margin = 0.02f;
    EXPECT_LT(rim.lo.x, front.lo.x - margin) << path;
    EXPECT_GT(rim.hi.x, front.hi.x + margin) << path;
    EXPECT_LT(rim.lo.y, front.lo.y - margin) << path;
    EXPECT_GT(rim.hi.y, front.hi.y + margin) << path;
  }
}

}  // namespace

