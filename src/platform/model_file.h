// Reading DirectX .x model files (text, binary, compressed) with assimp.
#pragma once

#include <string>
#include <vector>

#include "platform/device.h"
#include "core/ray_mesh.h"

struct ModelMaterial {
  Material material;        // as stored in the file
  std::string textureFile;  // as written in the file; empty when none
};

// One model: the node hierarchy flattened with its transforms, one subset per
// material of the file in the file's order, coordinates, texture coordinates
// and winding as the file has them.
struct ModelFile {
  MeshData mesh;
  std::vector<ModelMaterial> materials;  // materials[i] belongs to mesh.subsets[i]
  std::vector<Triangle> triangles;       // every triangle, for ray tests
};

// False, with a one-line reason in *error, when the file cannot be read.
bool ReadModelFile(const std::string& path, ModelFile& out, std::string* error);
