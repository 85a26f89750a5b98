// The shapes the game relies on: ground blocks the probes stand on and run
// into, the snowman's parts at their offsets, decorations on their base, the
// board on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "assets/asset_manifest.h"
#include "generated_material.h"
#include "textures.h"

namespace {

float Hit(const LoadedModel& m, Vec3 origin, Vec3 direction) {
  const CollisionMesh mesh = MakeCollisionMesh(m.triangles);
  float t = -1;
  return IntersectMesh(mesh, origin, direction, &t) ? t : -1;
}

class GroundBlock : public testing::TestWithParam<const char*> {};

TEST_P(GroundBlock, SpansTwoUnitsWithItsTopAtOneAndReachesDeep) {
  const LoadedModel m = LoadModel(GetParam());
  ASSERT_NE(m.scene, nullptr);
  EXPECT_FLOAT_EQ(m.bounds.lo.x, -1);
  EXPECT_FLOAT_EQ(m.bounds.hi.x, 1);
  EXPECT_FLOAT_EQ(m.bounds.hi.y, 1);
  EXPECT_LT(m.bounds.lo.y, -25);
  EXPECT_LE(m.bounds.lo.z, -1.4f);
  EXPECT_GE(m.bounds.hi.z, 3.0f);
}

// The ground probe casts down from above; every point of the top, up to the
// edges, must be solid at y = 1.
TEST_P(GroundBlock, ProbesFromAboveLandOnTheTopFace) {
  const LoadedModel m = LoadModel(GetParam());
  for (float x : {-0.99f, -0.5f, 0.0f, 0.5f, 0.99f}) {
    for (float z : {-1.4f, 0.0f, 1.11f, 3.0f}) {
      EXPECT_NEAR(Hit(m, {x, 10, z}, {0, -1, 0}), 9.0f, 1e-4f) << "x " << x << " z " << z;
    }
  }
}

// The wall probe looks along +x at the snowman's height, which may be far
// below a higher block's top.
TEST_P(GroundBlock, SidesAreWallsAtAnyHeight) {
  const LoadedModel m = LoadModel(GetParam());
  for (float y : {0.9f, -5.0f, -15.0f, -24.0f}) {
    EXPECT_NEAR(Hit(m, {-3, y, 0}, {1, 0, 0}), 2.0f, 1e-4f) << "y " << y;
    EXPECT_NEAR(Hit(m, {3, y, 0}, {-1, 0, 0}), 2.0f, 1e-4f) << "y " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(FourThemes, GroundBlock,
                         testing::Values(ModelPath(ModelId::Ground1), ModelPath(ModelId::Ground2),
                                         ModelPath(ModelId::Ground3), ModelPath(ModelId::Ground4)));

TEST(Snowman, BodyStandsOneUnitBelowItsOrigin) {
  const LoadedModel body = LoadModel(ModelPath(ModelId::Body));
  ASSERT_NE(body.scene, nullptr);
  EXPECT_NEAR(body.bounds.lo.y, -1.0f, 0.01f);
  EXPECT_NEAR(body.bounds.CentreX(), 0.0f, 0.05f);
  // Its head holds the nose and bucket offsets (y 1.4).
  EXPECT_GT(body.bounds.hi.y, 1.8f);
  EXPECT_LT(body.bounds.hi.y, 2.3f);
}

TEST(Snowman, NosePointsAlongMinusZFromItsOrigin) {
  const LoadedModel nose = LoadModel(ModelPath(ModelId::Nose));
  ASSERT_NE(nose.scene, nullptr);
  const Bounds& b = nose.bounds;
  EXPECT_LT(b.lo.z, -0.3f);
  EXPECT_GT(b.hi.z, -0.05f);  // its root is at the face
  EXPECT_GT(b.hi.z - b.lo.z, 2 * std::max(b.Width(), b.Height()));
  for (const aiVector3D& p : nose.positions) {
    if (p.z < b.lo.z + 1e-4f) {
      EXPECT_NEAR(p.x, 0, 0.02f);
      EXPECT_NEAR(p.y, 0, 0.02f);
    }
  }
}

// Each part is placed at its offset in the body's frame; its geometry stays
// close around that point, or the snowman falls apart.
TEST(Snowman, PartsStayAroundTheirOrigins) {
  const struct {
    const char* path;
    float reach;
  } parts[] = {{ModelPath(ModelId::LeftHand), 1.7f}, {ModelPath(ModelId::RightHand), 1.7f},
               {ModelPath(ModelId::Nose), 0.6f},   {ModelPath(ModelId::Muffler), 1.0f},
               {ModelPath(ModelId::Bucket), 1.1f}};
  for (const auto& part : parts) {
    const LoadedModel m = LoadModel(part.path);
    ASSERT_NE(m.scene, nullptr) << part.path;
    for (const aiVector3D& p : m.positions) {
      ASSERT_LT(p.Length(), part.reach) << part.path;
    }
  }
}

TEST(Snowman, HandsMirrorEachOther) {
  const LoadedModel left = LoadModel(ModelPath(ModelId::LeftHand));
  const LoadedModel right = LoadModel(ModelPath(ModelId::RightHand));
  EXPECT_NEAR(left.bounds.hi.x, -right.bounds.lo.x, 1e-4f);
  EXPECT_NEAR(left.bounds.lo.x, -right.bounds.hi.x, 1e-4f);
  // The twig reaches in towards the body: +x for the left hand at x -1.1.
  EXPECT_GT(left.bounds.hi.x, 0.4f);
}

// The camera sees the snowman from its side (the body's x axis points at it),
// so a mitten reads only where it stands clear of the body's round outline
// in the body's y-z plane; seen end-on over the belly it is a red blob. The
// twig must still start inside the body.
TEST(Snowman, HandsReachFromTheBodyToMittensClearOfItsOutlineSeenFromTheSide) {
  const LoadedModel body = LoadModel(ModelPath(ModelId::Body));
  ASSERT_NE(body.scene, nullptr);
  const float radius = body.bounds.Width() / 2, centreY = body.bounds.lo.y + radius;
  const struct {
    const char* path;
    aiVector3D offset;
  } hands[] = {{ModelPath(ModelId::LeftHand), {-1.1f, -0.7f, 0}}, {ModelPath(ModelId::RightHand), {1.1f, -0.7f, 0}}};
  for (const auto& hand : hands) {
    const LoadedModel m = LoadModel(hand.path);
    ASSERT_NE(m.scene, nullptr) << hand.path;
    float nearest = 1e9f, mittenReach = 0;
    const aiMesh* mitten = nullptr;  // the part held farthest out
    for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
      const aiMesh* mesh = m.scene->mMeshes[i];
      aiVector3D sum;
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D p = mesh->mVertices[v] + hand.offset;
        nearest = std::min(nearest, (p - aiVector3D(0, centreY, 0)).Length());
        sum += mesh->mVertices[v];
      }
      const float reach = (sum / static_cast<float>(mesh->mNumVertices)).Length();
      if (reach > mittenReach) std::tie(mittenReach, mitten) = std::make_tuple(reach, mesh);
    }
    EXPECT_LT(nearest, radius * 0.95f) << hand.path << " floats free of the body";
    ASSERT_NE(mitten, nullptr);
    for (unsigned v = 0; v < mitten->mNumVertices; ++v) {
      const aiVector3D p = mitten->mVertices[v] + hand.offset;
      ASSERT_GT(std::hypot(p.y - centreY, p.z), radius) << hand.path << " mitten over the body at y " << p.y;
      ASSERT_LT(p.z, 0) << hand.path << " mitten behind the body";
    }
  }
}

TEST(Decorations, StandOnTheirOriginWithTheirHeight) {
  const struct {
    const char* path;
    float minHeight, maxHeight;
  } kinds[] = {{ModelPath(ModelId::Tulip1), 1, 1.5f}, {ModelPath(ModelId::Tulip2), 1, 1.5f},
               {ModelPath(ModelId::Tulip3), 1, 1.5f}, {ModelPath(ModelId::Tree), 3, 5},
               {ModelPath(ModelId::Tree2), 3, 5}};
  for (const auto& k : kinds) {
    const LoadedModel m = LoadModel(k.path);
    ASSERT_NE(m.scene, nullptr) << k.path;
    EXPECT_NEAR(m.bounds.lo.y, 0.0f, 1e-4f) << k.path;
    EXPECT_GE(m.bounds.hi.y, k.minHeight) << k.path;
    EXPECT_LE(m.bounds.hi.y, k.maxHeight) << k.path;
  }
}

// Trees are drawn with an alpha test at 200: their crowns must be cut out
// cleanly, every texel either clearly in or fully out.
TEST(Decorations, TreeCrownsAreCutOutByAlpha) {
  using assetgen::StageTexture;
  for (const std::string& file :
       {StageTexture(assetgen::kLeavesTexture), StageTexture(assetgen::kSnowyFirTexture)}) {
    const LoadedImage img = LoadImage(GameRoot() / file);
    ASSERT_GT(img.width, 0) << file;
    EXPECT_EQ(img.channels, 4) << file;
    size_t opaque = 0, clear = 0;
    for (const Rgba8& p : img.pixels) {
      ASSERT_TRUE(p.a == 0 || p.a > 200) << file << " alpha " << int(p.a);
      (p.a == 0 ? clear : opaque) += 1;
    }
    EXPECT_GT(opaque, img.pixels.size() / 5) << file;
    EXPECT_GT(clear, img.pixels.size() / 5) << file;
    // The border is see-through, so the card's edges never show.
    for (int x = 0; x < img.width; ++x) EXPECT_EQ(img.at(x, 0).a, 0) << file;
  }
}

TEST(Board, StandsOnTheGroundAndFacesTheCamera) {
  const LoadedModel m = LoadModel(ModelPath(ModelId::Board));
  ASSERT_NE(m.scene, nullptr);
  EXPECT_NEAR(m.bounds.lo.y, -1.0f, 1e-4f);
  // Placed at (4, 2, 2) on a block reaching z 3.5 and seen from x 0.
  EXPECT_LT(m.bounds.hi.z, 1.4f);
  EXPECT_LT(m.bounds.Width(), 6.0f);
}

// The controls must be readable on the 640 x 480 screen from where the
// game shows the board, at (4, 2, 2) before a camera at z -15: each line of
// lettering at least 10 screen pixels tall, in ink that stands out from the
// wood.
TEST(Board, ControlsReadOnTheGameScreen) {
  constexpr float kPixelsPerUnitAtOne = 415.69f;  // 240 / tan(30 degrees)
  constexpr float kDistance = 2 + 15;
  const LoadedModel m = LoadModel(ModelPath(ModelId::Board));
  ASSERT_NE(m.scene, nullptr);
  const aiMesh* panel = nullptr;
  for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
    aiString name;
    if (m.scene->mMaterials[m.scene->mMeshes[i]->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &name) ==
        AI_SUCCESS) {
      panel = m.scene->mMeshes[i];
    }
  }
  ASSERT_NE(panel, nullptr) << "no textured panel";
  float lo = 1e9f, hi = -1e9f;
  for (unsigned v = 0; v < panel->mNumVertices; ++v) {
    lo = std::min(lo, panel->mVertices[v].y);
    hi = std::max(hi, panel->mVertices[v].y);
  }
  const float screenRowsPerTexel = (hi - lo) * kPixelsPerUnitAtOne / kDistance;
  const LoadedImage img = LoadImage(GameRoot() / assetgen::StageTexture(assetgen::kBoardTexture));
  ASSERT_GT(img.width, 0);
  // Ink: far darker than the pale wood (the action words and the key caps).
  const auto luma = [](const Rgba8& p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; };
  std::vector<int> lineHeights;
  int run = 0;
  float woodLuma = 0;
  int woodCount = 0, inkCount = 0;
  float inkLuma = 0;
  // Inside the frame: a sixteenth of the panel in from every edge.
  const int x0 = img.width / 16, x1 = img.width - x0, y0 = img.height / 16, y1 = img.height - y0;
  for (int y = y0; y <= y1; ++y) {
    bool inked = false;
    for (int x = x0; y < y1 && x < x1; ++x) {
      const float l = luma(img.at(x, y));
      if (l < 110) {
        inked = true;
        inkLuma += l;
        ++inkCount;
      } else if (l > 170) {
        woodLuma += l;
        ++woodCount;
      }
    }
    if (inked) {
      ++run;
    } else if (run > 0) {
      lineHeights.push_back(run);
      run = 0;
    }
  }
  ASSERT_EQ(lineHeights.size(), 2u) << "two lines of controls";
  for (int h : lineHeights) {
    EXPECT_GE(h * screenRowsPerTexel / img.height, 10.0f) << "a line of " << h << " texels";
  }
  ASSERT_GT(inkCount, 0);
  ASSERT_GT(woodCount, 0);
  EXPECT_GT(woodLuma / woodCount - inkLuma / inkCount, 100.0f);
}

}  // namespace
