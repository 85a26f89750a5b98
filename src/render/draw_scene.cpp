#include "render/draw_scene.h"

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "render/background_layers.h"
#include "render/camera.h"
#include "render/placed_models.h"
#include "render/scene_placement.h"
#include "render/score_digits.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kTreeAlphaRef = 200;
constexpr float kCloudZ = 5;
constexpr uint32_t kCloudFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void Draw(const MeshModel& model, const Matrix& world) {
  device->SetTransform(D3DTS_WORLD, world);
  DrawModel(model);
}

void DrawDigits(const char (&text)[kScoreDigits + 1], const Matrix (&places)[kScoreDigits]) {
  for (int i = 0; i < kScoreDigits; ++i) Draw(digitModels[text[i] - '0'], places[i]);
}

// The title stays where the run began, and is out of view for the rest of it.
void DrawSnowmanAndScreens(const Matrix& viewProjection) {
  for (const PlacedModel& placed : kPlacedModels) {
    if (!IsShown(placed.shown, gameWorld.gameState)) continue;
    const MeshModel& model = SlotOf(placed.model);
    const Matrix& world = sceneMatrices.*placed.matrix;
    if (ModelInView(model, world, viewProjection)) Draw(model, world);
  }
}

void DrawScores() {
  char text[kScoreDigits + 1];
  ScoreDigits(gameWorld.playerPos.x, text);
  DrawDigits(text, sceneMatrices.scoreDigitMatrices);
  BestScoreDigits(gameWorld.hiScore, text);
  DrawDigits(text, sceneMatrices.bestDigitMatrices);
}

bool IsValidKind(int32_t kind, int32_t last) { return kind > 0 && kind <= last; }

void DrawCourse(const Matrix& viewProjection) {
  for (const GroundSegment& segment : gameWorld.segments) {
    if (!IsValidKind(segment.kind, 4)) continue;
    const MeshModel& model = groundModels[segment.kind];
    const Matrix world = MatrixTranslation(segment.x, segment.y, 0);
    if (ModelInView(model, world, viewProjection)) Draw(model, world);
  }
}

void DrawDecorations(const Matrix& viewProjection) {
  for (const Decoration& decoration : gameWorld.decorations) {
    if (!IsValidKind(decoration.kind, 6)) continue;
    const MeshModel& model = decorationModels[decoration.kind];
    const Matrix world = MatrixTranslation(decoration.x, decoration.y, decoration.z);
    if (!ModelInView(model, world, viewProjection)) continue;
    device->SetTransform(D3DTS_WORLD, world);
    // Tree leaves are cut out of their texture; only the trees pay for the test.
    const bool tree = decoration.kind == 4 || decoration.kind == 6;
    if (tree) {
      device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
      device->SetRenderState(D3DRS_ALPHAREF, kTreeAlphaRef);
      device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    }
    DrawModel(model);
    if (tree) device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  }
}

void SetQuadCorners(ColorVertex (&quad)[4], float h) {
  const float corners[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = corners[i][0];
    quad[i].y = corners[i][1];
    quad[i].z = 0;
  }
}

void DrawClouds() {
  // The top row of the texture (v = 0) at the top of the square.
  ColorVertex quad[4] = {
      {0, 0, 0, kOpaqueWhite, 0, 0},
      {0, 0, 0, kOpaqueWhite, 1, 0},
      {0, 0, 0, kOpaqueWhite, 1, 1},
      {0, 0, 0, kOpaqueWhite, 0, 1},
  };
  device->SetTexture(0, cloudTexture);
  // Additive: each cloud brightens what lies behind it by its texel alpha.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetFVF(kCloudFvf);
  for (const Cloud& cloud : gameWorld.clouds) {
    if (cloud.active == 0) continue;
    SetQuadCorners(quad, cloud.size * 0.5f);
    device->SetTransform(D3DTS_WORLD, MatrixTranslation(cloud.x, cloud.y, kCloudZ));
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColorVertex));
  }
}

}  // namespace

void DrawScene() {
  const Matrix viewProjection = MatrixMultiply(CameraView(), CameraProjection());
  device->SetRenderState(D3DRS_LIGHTING, 1);
  // The snowman, the lettering, the digits, the blocks and the board are
  // closed: their back faces are always hidden behind their front faces, and
  // a software rasteriser would still fill them. Flowers, trees and every
  // flat card show both sides.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  DrawSnowmanAndScreens(viewProjection);
  DrawScores();
  // The blocks face the camera at about two texels per pixel, just past a
  // whole mip level, so the frame's trilinear filter adds a few hundredths of
  // the next level: a few levels of colour, only where the grass edge and
  // the tops meet the dirt. Sampling one level halves the texture work of a
  // third of the frame's pixels on a software rasteriser.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  DrawCourse(viewProjection);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  DrawDecorations(viewProjection);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  Draw(boardModel, sceneMatrices.boardMatrix);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // The scenery takes its colour and fade from the material and leaves no
  // depth behind, so it fills in behind the foreground and the clouds.
  device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  DrawBackground(viewProjection);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_LIGHTING, 0);

  DrawClouds();
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
