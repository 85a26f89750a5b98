// Where each background layer stands in the world, shared by the layer
// models (their height in model space) and their textures (painted in world
// heights, so a mountain is as tall as it looks).
#pragma once

#include <array>
#include <string_view>

namespace assetgen {

struct LayerFrame {
  std::string_view model;    // file name under Material/Stage
  std::string_view texture;  // file name under Material/Texture/Stage
  float worldY, worldZ, scale;
  bool keyed;
};

// The camera the layers must fill: eye (x, 7, -15) looking along +z, 60
// degrees of vertical field of view at 4:3.
constexpr float kEyeY = 7.0f;
constexpr float kEyeZ = -15.0f;
constexpr float kTanHalfFov = 0.57735027f;

constexpr std::array<LayerFrame, 9> kLayers{{
    {"Sky.x", "BG1_Sky.png", 41, 150, 250, false},
    {"BG1_Mountain2.x", "BG1_Mountain2.png", -5, 100, 130, true},
    {"BG1_Mountain1.x", "BG1_Mountain1.png", -15.5f, 50, 100, true},
    {"BG2_Sky.x", "BG2_Sky.png", 50, 100, 250, false},
    {"BG2_Mountain.x", "BG2_Mountain.png", -8, 50, 100, true},
    {"BG3_Sea.x", "BG3_Sea.png", 10, 50, 250, false},
    {"BG4_Sky.x", "BG4_Sky.png", 41, 150, 250, false},
    {"BG4_Mountain.x", "BG4_Mountain.png", 2, 100, 130, true},
    {"BG4_Snow.x", "BG4_Snow.png", -20, 50, 100, true},
}};

// The layer's model-space height range: the world heights in view at its
// distance, with a tenth more on either side.
struct LayerSpan {
  float bottom, top;  // model y
};
constexpr LayerSpan SpanOf(const LayerFrame& l) {
  const float half = (l.worldZ - kEyeZ) * kTanHalfFov * 1.1f;
  return {(kEyeY - half - l.worldY) / l.scale, (kEyeY + half - l.worldY) / l.scale};
}

// World height of texture row `row` (centre) of an image `rows` tall.
constexpr float WorldYOfRow(const LayerFrame& l, int row, int rows) {
  const LayerSpan s = SpanOf(l);
  const float modelY = s.top - (static_cast<float>(row) + 0.5f) / static_cast<float>(rows) * (s.top - s.bottom);
  return l.worldY + modelY * l.scale;
}

}  // namespace assetgen
