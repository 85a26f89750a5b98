// The game camera: at cameraPos, always looking along +z, 60 degrees of
// vertical view over the 4:3 target. The frame sets it on the device; the
// drawing uses the same matrices to leave out what it cannot see.
#pragma once

#include "core/maths.h"

Matrix CameraView();
Matrix CameraProjection();

// Whether any part of the box from lo to hi (model space), placed by world,
// can fall inside the camera's view; false only when all eight corners lie
// beyond one side of it.
bool BoxInView(Vec3 lo, Vec3 hi, const Matrix& world, const Matrix& viewProjection);
