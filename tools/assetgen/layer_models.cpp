#include "layers.h"
#include "models.h"
#include "textures.h"

namespace assetgen {

// Each layer is one quad, x -1..1, facing the camera, as tall as the view at
// its distance (layers.h); the game scales and repeats it along x.
std::vector<GeneratedModel> LayerModels() {
  std::vector<GeneratedModel> out;
  for (const LayerFrame& l : kLayers) {
    MeshBuilder m;
    const int mat = m.AddMaterial(Lit({1, 1, 1, 1}, 0.4f, StageTexture(l.texture)));
    const LayerSpan s = SpanOf(l);
    m.AddQuad({-1, s.bottom, 0}, {-1, s.top, 0}, {1, s.top, 0}, {1, s.bottom, 0}, mat);
    out.push_back({"Material/Stage/" + std::string(l.model), std::move(m)});
  }
  return out;
}

}  // namespace assetgen
