// The whole Material folder: models, textures and sounds.
#pragma once

#include <string>

namespace assetgen {

// Writes root/Material/... (creating the folders). False, with a reason in
// *error, when something cannot be written.
bool GenerateMaterial(const std::string& root, std::string* error);

}  // namespace assetgen
