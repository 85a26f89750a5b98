/*
 * Checks the matrix helpers on points worked out by hand: multiplication order, the turn direction
 * of a Y rotation, the inverse, normal transforms, a left-handed perspective and a look-at view.
 * MatrixMultiply(A, B) applies A first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/maths.h"

namespace {

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Scaling (1,1,1) by 2 gives (2,2,2), and the move then gives (3,2,2). Moving first gives (2,1,1),
// which scales to (4,2,2).
TEST(Maths, MultiplyAppliesTheLeftMatrixFirst) {
  // Scale then move is not move then scale.
  Matrix scaleThenMove = MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 0, 0));
  Matrix moveThenScale = MatrixMultiply(MatrixTranslation(1, 0, 0), MatrixScaling(2, 2, 2));
  ExpectNear(TransformCoord({1, 1, 1}, scaleThenMove), {3, 2, 2});
  ExpectNear(TransformCoord({1, 1, 1}, moveThenScale), {4, 2, 2});
}

// A quarter turn sends +X to -Z and +Z to +X. A point on the Y axis stays where it is at any
// angle.
TEST(Maths, RotationYTurnsXTowardMinusZ) {
  ExpectNear(TransformCoord({1, 0, 0}, MatrixRotationY(float(M_PI / 2))), {0, 0, -1});
  ExpectNear(TransformCoord({0, 0, 1}, MatrixRotationY(float(M_PI / 2))), {1, 0, 0});
  ExpectNear(TransformCoord({0, 5, 0}, MatrixRotationY(1.0f)), {0, 5, 0});
}

TEST(Maths, InverseUndoesATransform) {
  Matrix m = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 3, 4), MatrixRotationY(0.7f)),
                            MatrixTranslation(5, -6, 7));
  Vec3 p{1.5f, -2, 3};
  ExpectNear(TransformCoord(TransformCoord(p, m), MatrixInverse(m)), p, 1e-4f);
  Matrix t = MatrixInverse(MatrixTranslation(3, 4, 0));
  ExpectNear(TransformCoord({3, 4, 0}, t), {0, 0, 0});
}

TEST(Maths, TransformNormalIgnoresTranslation) {
  ExpectNear(TransformNormal({0, -1, 0}, MatrixTranslation(10, 20, 30)), {0, -1, 0});
}

// With near 1 and far 1000, depth 1 maps to 0 and depth 1000 maps to 1. At distance d, d·tan(30°)
// is half the view height.
TEST(Maths, TransformCoordDividesByW) {
  Matrix proj = MatrixPerspectiveFovLH(float(M_PI / 3), 4.0f / 3, 1, 1000);
  // Near plane maps to depth 0, far plane to 1.
  EXPECT_NEAR(TransformCoord({0, 0, 1}, proj).z, 0.0f, 1e-6f);
  EXPECT_NEAR(TransformCoord({0, 0, 1000}, proj).z, 1.0f, 1e-5f);
  // A point at the top edge of a 60 degree view lands on y = 1.
  float d = 10;
  EXPECT_NEAR(TransformCoord({0, d * std::tan(float(M_PI / 6)), d}, proj).y, 1.0f, 1e-5f);
}

// The eye at (3,7,-15) looks toward +z. So (4,8,-5) is 1 right, 1 up and 10 ahead.
TEST(Maths, LookAtLHPutsTheEyeAtTheOriginLookingAlongZ) {
  Matrix view = MatrixLookAtLH({3, 7, -15}, {3, 7, -14}, {0, 1, 0});
  ExpectNear(TransformCoord({3, 7, -15}, view), {0, 0, 0});
  ExpectNear(TransformCoord({4, 8, -5}, view), {1, 1, 10});
}

}  // namespace
