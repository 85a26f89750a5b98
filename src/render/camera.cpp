/*
 * Builds the camera's fixed-direction view and perspective projection, and uses them to skip what
 * cannot be seen. PixelOf maps a world point to target pixels. BoxInView classifies a placed box's
 * eight corners against the clip-space planes, and ModelInView applies that test to a model's
 * collision bounds.
 */
#include "render/camera.h"

#include <cmath>

#include "game/game_world.h"

namespace {

constexpr float kFieldOfView = 1.0471976f;  // 60 degrees
constexpr float kAspect = 1.3333334f;       // the 640 x 480 target
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;

// Clip coordinates keep 0 <= z <= w and -w <= x, y <= w for what is seen.
struct Outside {
  // Each flag starts true and is ANDed per corner, so it survives only when all eight corners lie
  // beyond that same plane.
  bool left = true, right = true, below = true, above = true, near = true, far = true;
  bool Any() const { return left || right || below || above || near || far; }
};

}  // namespace

Matrix CameraView() {
  const Vec3 eye = gameWorld.cameraPos;
  // The camera never turns: it always looks along +z.
  return MatrixLookAtLH(eye, {eye.x, eye.y, eye.z + 1.0f}, {0, 1, 0});
}

Matrix CameraProjection() {
  return MatrixPerspectiveFovLH(kFieldOfView, kAspect, kNearPlane, kFarPlane);
}

FloorPlane GroundFloorInView() {
  constexpr float kSpare = 1;
  // At depth z the view's bottom edge is tan(fov / 2) * (z - camera z) below the camera.
  const float slope = -std::tan(kFieldOfView / 2);
  // With slope -tan(30°), about -0.577, the floor sinks that much per unit of depth, measured from
  // the camera's start.
  const float y0 = kCameraStart.y - kHighestSegmentY - slope * kCameraStart.z - kSpare;
  return {y0, slope};
}

Vec3 PixelOf(Vec3 world, const Matrix& viewProjection) {
  const Vec3 ndc = TransformCoord(world, viewProjection);
  // NDC x from -1 to 1 spans 0 to 640 and y is flipped, so NDC (0, 0) lands at pixel (320, 240).
  return {(ndc.x + 1) * (kViewWidth / 2.0f), (1 - ndc.y) * (kViewHeight / 2.0f), ndc.z};
}

bool BoxInView(Vec3 lo, Vec3 hi, const Matrix& world, const Matrix& viewProjection) {
  const Matrix toClip = MatrixMultiply(world, viewProjection);
  Outside all;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose hi or lo for x, y and z, so 0 to 7 cover every corner once.
    const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    // The point is multiplied as a row vector and w is kept rather than divided out, so corners
    // behind the camera still compare correctly.
    const float x = p.x * toClip.m[0][0] + p.y * toClip.m[1][0] + p.z * toClip.m[2][0] + toClip.m[3][0];
    const float y = p.x * toClip.m[0][1] + p.y * toClip.m[1][1] + p.z * toClip.m[2][1] + toClip.m[3][1];
    const float z = p.x * toClip.m[0][2] + p.y * toClip.m[1][2] + p.z * toClip.m[2][2] + toClip.m[3][2];
    const float w = p.x * toClip.m[0][3] + p.y * toClip.m[1][3] + p.z * toClip.m[2][3] + toClip.m[3][3];
    all.left &= x < -w;
    all.right &= x > w;
    all.below &= y < -w;
    all.above &= y > w;
    all.near &= z < 0;
    all.far &= z > w;
  }
  // A box whose corners lie beyond different planes, with none beyond one plane alone, still
  // counts as in view.
  return !all.Any();
}

bool ModelInView(const MeshModel& model, const Matrix& world, const Matrix& viewProjection) {
  const CollisionMesh& shape = model.collision;
  // Without collision triangles there are no known bounds, so the model is always drawn.
  if (shape.triangles.empty()) return true;
  return BoxInView(shape.boundsMin, shape.boundsMax, world, viewProjection);
}
