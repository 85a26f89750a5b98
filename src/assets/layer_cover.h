// How much of what lies behind it a background layer hides. A layer is a flat
// picture facing the camera; where its texture is opaque in whole rows down
// to its lower edge, a layer drawn at full weight writes every pixel there as
// it is, and nothing drawn behind it before can show. Skipping those pixels
// saves a software rasteriser most of a far layer.
#pragma once

#include "platform/device.h"
#include "platform/model_file.h"

// Model-space heights: from `top` down to `bottom` the layer's whole width is
// drawn, and every pixel of it has alpha 1 after bilinear filtering.
struct LayerCover {
  bool hides = false;
  float top = 0, bottom = 0;
};

// The cover of a one-subset model whose mesh lies flat in a plane of constant
// z, spans x -1..1 and maps the texture's rows linearly onto its height, v
// growing downwards; nothing is hidden for any other model or texture.
LayerCover CoverOf(const ModelFile& file, const ImageData& texture);
