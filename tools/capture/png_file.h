// Saving a picture read back from the device.
#pragma once

#include <filesystem>
#include <string>

#include "platform/device.h"

// Writes the RGBA picture as an opaque RGB PNG. False, with the reason in
// *error, when it cannot be written.
bool WritePng(const std::filesystem::path& file, const ImageData& image, std::string* error);
