// Where each background layer stands in the world (the manifest's layer
// table), as the layer models (their height in model space) and their
// textures (painted in world heights, so a mountain is as tall as it looks)
// need it.
#pragma once

#include "assets/asset_manifest.h"

namespace assetgen {

// The camera the layers must fill: eye (x, 7, -15) looking along +z, 60
// degrees of vertical field of view at 4:3.
constexpr float kEyeY = 7.0f;
constexpr float kEyeZ = -15.0f;
constexpr float kTanHalfFov = 0.57735027f;

// The layer's model-space height range: the world heights in view at its
// distance, with a tenth more on either side.
struct LayerSpan {
  float bottom, top;  // model y
};
constexpr LayerSpan SpanOf(const BackgroundLayer& l) {
  const float half = (l.z - kEyeZ) * kTanHalfFov * 1.1f;
  return {(kEyeY - half - l.y) / l.scale, (kEyeY + half - l.y) / l.scale};
}

// World height of texture row `row` (centre) of an image `rows` tall.
constexpr float WorldYOfRow(const BackgroundLayer& l, int row, int rows) {
  const LayerSpan s = SpanOf(l);
  const float modelY = s.top - (static_cast<float>(row) + 0.5f) / static_cast<float>(rows) * (s.top - s.bottom);
  return l.y + modelY * l.scale;
}

}  // namespace assetgen
