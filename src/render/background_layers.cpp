#include "render/background_layers.h"

#include <cmath>

#include "assets/asset_catalogue.h"
#include "game/game_world.h"

void DrawBackgroundLayer(const MeshModel& model, float weight, float period, float y, float z,
                         Matrix base) {
  // Whole periods, truncated toward zero; kept in float so no camera position
  // can overflow an integer.
  const float n = std::trunc(gameWorld.cameraPos.x / std::trunc(period));
  device->SetTransform(D3DTS_WORLD, MatrixMultiply(base, MatrixTranslation(period * n, y, z)));
  DrawModelFaded(model, weight);
  device->SetTransform(D3DTS_WORLD,
                       MatrixMultiply(base, MatrixTranslation(period * (n + 1), y, z)));
  DrawModelFaded(model, weight);
}

void DrawBackground() {
  // The layers face the camera at about a texel per pixel or less, where
  // their first mip level is the picture. Blending in the second, as the
  // frame's trilinear filter would for the farthest mountains, changes only
  // their outline, by a few levels, and costs a software rasteriser about a
  // tenth of the frame.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  for (int theme = 0; theme < kThemeCount; ++theme) {
    const float weight = gameWorld.themeWeights[theme];
    if (!(weight > 0)) continue;
    for (const BackgroundLayer& layer : kBackgroundLayers) {
      if (layer.theme != theme) continue;
      DrawBackgroundLayer(SlotOf(layer.model), weight, LayerPeriod(layer), layer.y, layer.z,
                          MatrixScaling(layer.scale, layer.scale, layer.scale));
    }
  }
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}
