// The blocks of the course sample a single mip level where the rest of the
// scene filters between two. On the generated ground of every theme, seen
// from the game's camera, that may change a few levels of colour on a few
// pixels, never more.
#include <algorithm>
#include <cstdlib>

#include "assets/mesh_model.h"
#include "generated_scene_fixture.h"

namespace {

using CourseMipTest = GeneratedSceneTest;

struct Difference {
  int changed = 0;  // pixels with any channel off
  int most = 0;     // the largest channel difference
};

Difference Compare(const ImageData& a, const ImageData& b) {
  Difference d;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int pixel = 0;
    for (size_t c = 0; c < 3; ++c) pixel = std::max(pixel, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.changed += pixel > 0;
    d.most = std::max(d.most, pixel);
  }
  return d;
}

TEST_F(CourseMipTest, OneMipLevelStaysWithinAFewLevelsOfTrilinear) {
  // Steps up and down, so that block sides show as well as fronts and tops.
  const float heights[] = {0, 0, 2, 2, 2, 0, 4, 4, 0, 0, 6, 2, 2, 0, 0, 0};
  Frame();  // the scene's own states, as from a game's second frame on
  gameWorld.cameraPos.x = 15.3f;
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(testing::Message() << "ground " << kind);
    const MeshModel& block = groundModels[kind];
    ASSERT_GT(block.materialCount, 0u);
    auto picture = [&](uint32_t mipFilter) {
      gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
      gl->SetTransform(D3DTS_VIEW, CameraView());
      gl->SetTransform(D3DTS_PROJECTION, CameraProjection());
      gl->SetRenderState(D3DRS_LIGHTING, 1);
      gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      gl->SetSamplerState(0, D3DSAMP_MIPFILTER, mipFilter);
      for (int i = 0; i < 16; ++i) {
        gl->SetTransform(D3DTS_WORLD, MatrixTranslation(2.0f * i, heights[i], 0));
        DrawModel(block);
      }
      gl->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
      gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      return gl->ReadTarget();
    };
    const ImageData trilinear = picture(D3DTEXF_LINEAR);
    const ImageData oneLevel = picture(D3DTEXF_POINT);
    const ImageData black = SolidImage(kViewWidth, kViewHeight, {0, 0, 0, 255});
    const int pixels = kViewWidth * kViewHeight;
    ASSERT_GT(Compare(trilinear, black).changed, pixels / 3) << "the course hardly shows";
    const Difference d = Compare(oneLevel, trilinear);
    EXPECT_LE(d.most, 12) << "on " << d.changed << " pixels";
    EXPECT_LE(d.changed, pixels / 20) << "by up to " << d.most;
  }
}

}  // namespace
