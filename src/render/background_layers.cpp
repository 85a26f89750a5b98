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
  for (int theme = 0; theme < kThemeCount; ++theme) {
    const float weight = gameWorld.themeWeights[theme];
    if (!(weight > 0)) continue;
    for (const BackgroundLayer& layer : kBackgroundLayers) {
      if (layer.theme != theme) continue;
      DrawBackgroundLayer(SlotOf(layer.model), weight, LayerPeriod(layer), layer.y, layer.z,
                          MatrixScaling(layer.scale, layer.scale, layer.scale));
    }
  }
}
