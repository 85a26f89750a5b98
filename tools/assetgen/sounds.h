// The music and effects, composed in code.
#pragma once

#include <string>

namespace assetgen {

// BGM.wav, Jump.wav and Kanashii.wav into root/Material/Sound. False when a
// file cannot be written.
bool WriteSounds(const std::string& root);

}  // namespace assetgen
