// The collision meshes of the four ground models, indexed by ground kind
// 1..4 (entry 0 stays null: a gap has no model). The asset loader fills them;
// a null entry is never probed.
#pragma once

#include "core/ray_mesh.h"

extern const CollisionMesh* groundMeshes[5];
