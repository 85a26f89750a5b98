// The game camera: at cameraPos, always looking along +z, 60 degrees of
// vertical view over the 4:3 target. The frame sets it on the device; the
// drawing uses the same matrices to leave out what it cannot see.
#pragma once

#include "assets/mesh_model.h"
#include "assets/mesh_trim.h"
#include "core/maths.h"

// The target the camera fills, in pixels.
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

Matrix CameraView();
Matrix CameraProjection();

// The floor of the camera's view in the frame of a course block: the camera
// moves only along x, and no block stands higher than the highest segment,
// so nothing of a block below it is ever seen. It lies a unit under the
// bottom edge of the view, for the rasteriser's rounding.
FloorPlane GroundFloorInView();

// Where a world point falls on the target: x and y in pixels from its top
// left corner, z the depth.
Vec3 PixelOf(Vec3 world, const Matrix& viewProjection);

// Whether any part of the box from lo to hi (model space), placed by world,
// can fall inside the camera's view; false only when all eight corners lie
// beyond one side of it.
bool BoxInView(Vec3 lo, Vec3 hi, const Matrix& world, const Matrix& viewProjection);

// A model is left out only when its bounds are known and lie wholly outside
// the view; nothing it draws could reach the picture.
bool ModelInView(const MeshModel& model, const Matrix& world, const Matrix& viewProjection);
