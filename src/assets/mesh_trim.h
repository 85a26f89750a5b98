// A model seen only from a fixed view may leave out of its drawing mesh the
// triangles that view can never show; its collision mesh keeps them all.
#pragma once

#include "platform/device.h"

// The points below a plane that slopes along z only: y < y0 + slope * z.
struct FloorPlane {
  float y0 = 0;
  float slope = 0;
};

// Leaves out of every subset the triangles whose three corners all lie below
// the floor. The vertices stay; each subset keeps its place and order.
void DropTrianglesBelow(MeshData& mesh, const FloorPlane& floor);
