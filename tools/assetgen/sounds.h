// The music and effects, composed in code.
#pragma once

#include <string>

namespace assetgen {

// The music, the jump and the sad phrase under root, with the manifest's
// names. False when a file cannot be written.
bool WriteSounds(const std::string& root);

}  // namespace assetgen
