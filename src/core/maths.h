// Vectors and 4x4 matrices in the row-vector convention: a point is
// transformed as p' = p . M, the translation sits in the fourth row, and
// Multiply(a, b) = a . b applies a first. Left-handed world, angles in radians.
#pragma once

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Matrix {
  float m[4][4] = {};
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 v);
Vec3 Normalize(Vec3 v);

Matrix MatrixIdentity();
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// (x, y, z) -> (x cos a + z sin a, y, -x sin a + z cos a)
Matrix MatrixRotationY(float angle);
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
// Inverse of an invertible matrix; a singular one yields the identity.
Matrix MatrixInverse(const Matrix& m);
Matrix MatrixTranspose(const Matrix& m);
// (p, 1) . m, divided by the resulting w.
Vec3 TransformCoord(Vec3 p, const Matrix& m);
// (d, 0) . m.
Vec3 TransformNormal(Vec3 d, const Matrix& m);
// Left-handed view looking from eye towards at.
Matrix MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up);
// Left-handed projection with clip depth 0 (near) to 1 (far).
Matrix MatrixPerspectiveFovLH(float fovy, float aspect, float zn, float zf);
