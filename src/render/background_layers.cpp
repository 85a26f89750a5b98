#include "render/background_layers.h"

#include <algorithm>
#include <cmath>

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "render/camera.h"

namespace {

constexpr size_t kLayerCount = std::size(kBackgroundLayers);

// The period the camera is in, counted in whole periods truncated toward
// zero; kept in float so no camera position can overflow an integer.
float PeriodIndex(float period) { return std::trunc(gameWorld.cameraPos.x / std::trunc(period)); }

// The first row of the target from which the layer, drawn at full weight,
// hides whatever was drawn before it; the target's height where it hides no
// whole row. A row counts only when its pixel centres lie inside the cover
// with a row to spare, for the rasteriser's rounding, and when the two copies
// reach past both sides of the view.
int HiddenFromRow(const BackgroundLayer& layer, const LayerCover& cover,
                  const Matrix& viewProjection) {
  if (!cover.hides) return kViewHeight;
  const float period = LayerPeriod(layer);
  const float n = PeriodIndex(period);
  const float left = period * n - layer.scale, right = period * (n + 1) + layer.scale;
  const Vec3 topLeft = PixelOf({left, layer.y + layer.scale * cover.top, layer.z}, viewProjection);
  const Vec3 bottomRight =
      PixelOf({right, layer.y + layer.scale * cover.bottom, layer.z}, viewProjection);
  if (!(topLeft.x <= -1 && bottomRight.x >= kViewWidth + 1 && bottomRight.y >= kViewHeight + 1))
    return kViewHeight;
  const float row = std::ceil(topLeft.y - 0.5f) + 1;
  return row < 0 ? 0 : row < kViewHeight ? static_cast<int>(row) : kViewHeight;
}

// For each layer of the theme, the first row a nearer layer of it hides;
// layers of the theme are listed from the farthest to the nearest. Only a
// theme at full weight hides anything: a fading layer lets the ones behind
// it show through.
void RowsHiddenByNearer(int theme, bool fullWeight, const Matrix& viewProjection,
                        int (&hiddenFrom)[kLayerCount]) {
  int nearer = kViewHeight;
  for (size_t i = kLayerCount; i-- > 0;) {
    const BackgroundLayer& layer = kBackgroundLayers[i];
    if (layer.theme != theme) continue;
    hiddenFrom[i] = nearer;
    if (fullWeight)
      nearer = std::min(nearer, HiddenFromRow(layer, SlotOf(layer.model).cover, viewProjection));
  }
}

void DrawTheme(int theme, float weight, const Matrix& viewProjection) {
  int hiddenFrom[kLayerCount] = {};
  RowsHiddenByNearer(theme, weight >= 1, viewProjection, hiddenFrom);
  for (size_t i = 0; i < kLayerCount; ++i) {
    const BackgroundLayer& layer = kBackgroundLayers[i];
    if (layer.theme != theme) continue;
    const bool cut = hiddenFrom[i] < kViewHeight;
    if (cut) {
      device->SetScissorRect({0, 0, kViewWidth, hiddenFrom[i]});
      device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    }
    DrawBackgroundLayer(SlotOf(layer.model), weight, LayerPeriod(layer), layer.y, layer.z,
                        MatrixScaling(layer.scale, layer.scale, layer.scale), viewProjection);
    if (cut) device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  }
}

}  // namespace

void DrawBackgroundLayer(const MeshModel& model, float weight, float period, float y, float z,
                         Matrix base, const Matrix& viewProjection) {
  const float n = PeriodIndex(period);
  for (const float copy : {n, n + 1}) {
    const Matrix world = MatrixMultiply(base, MatrixTranslation(period * copy, y, z));
    if (!ModelInView(model, world, viewProjection)) continue;
    device->SetTransform(D3DTS_WORLD, world);
    DrawModelFaded(model, weight);
  }
}

void DrawBackground(const Matrix& viewProjection) {
  // The layers face the camera at about a texel per pixel or less, where
  // their first mip level is the picture. Blending in the second, as the
  // frame's trilinear filter would for the farthest mountains, changes only
  // their outline, by a few levels, and costs a software rasteriser about a
  // tenth of the frame.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  for (int theme = 0; theme < kThemeCount; ++theme) {
    const float weight = gameWorld.themeWeights[theme];
    if (weight > 0) DrawTheme(theme, weight, viewProjection);
  }
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}
