// The scenery behind the course: one to three large layers per theme, each
// tiled twice along x and faded by its theme's weight.
#pragma once

#include "assets/mesh_model.h"
#include "core/maths.h"

// Every layer of every theme whose weight is above 0, themes in order 0..3,
// layers from the farthest to the nearest.
// viewProjection is the camera's, as the scene draws with it.
void DrawBackground(const Matrix& viewProjection);

// Two copies of the layer, one at the start of the period the camera is in
// and one a period further on, each unless it lies wholly outside the view;
// `base` scales the model about its origin.
void DrawBackgroundLayer(const MeshModel& model, float weight, float period, float y, float z,
                         Matrix base, const Matrix& viewProjection);
