// Writes a MeshBuilder as a DirectX .x text file ("xof 0303txt 0032").
#pragma once

#include <string>

#include "mesh_builder.h"

namespace assetgen {

// False when the file cannot be written.
bool WriteXFile(const std::string& path, const std::string& meshName, const MeshBuilder& mesh);

}  // namespace assetgen
