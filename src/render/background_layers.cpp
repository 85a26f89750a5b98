#include "render/background_layers.h"

#include <cmath>

#include "assets/asset_catalogue.h"
#include "game/game_world.h"

namespace {

enum class Base { Scale100, Scale250, Scale130 };

struct Layer {
  int theme;
  const MeshModel* model;
  float period, y, z;
  Base base;
};

const Layer kLayers[] = {
    {0, &skyModel, 500, 41, 150, Base::Scale250},
    {0, &bg1Mountain2Model, 260, -5, 100, Base::Scale130},
    {0, &bg1Mountain1Model, 200, -15.5f, 50, Base::Scale100},
    {1, &bg2SkyModel, 500, 50, 100, Base::Scale250},
    {1, &bg2MountainModel, 200, -8, 50, Base::Scale100},
    {2, &bg3SeaModel, 500, 10, 50, Base::Scale250},
    {3, &bg4SkyModel, 500, 41, 150, Base::Scale250},
    {3, &bg4MountainModel, 260, 2, 100, Base::Scale130},
    {3, &bg4SnowModel, 200, -20, 50, Base::Scale100},
};

}  // namespace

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
  const Matrix scale100 = MatrixScaling(100, 100, 100);
  const Matrix bases[] = {
      scale100,
      MatrixMultiply(scale100, MatrixScaling(2.5f, 2.5f, 2.5f)),
      MatrixMultiply(scale100, MatrixScaling(1.3f, 1.3f, 1.3f)),
  };
  for (int theme = 0; theme < kThemeCount; ++theme) {
    const float weight = gameWorld.themeWeights[theme];
    if (!(weight > 0)) continue;
    for (const Layer& layer : kLayers) {
      if (layer.theme != theme) continue;
      DrawBackgroundLayer(*layer.model, weight, layer.period, layer.y, layer.z,
                          bases[static_cast<int>(layer.base)]);
    }
  }
}
