// Reading texture images (BMP, PNG, TGA, JPG) with stb_image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/device.h"

// The colour key of keyed textures: opaque red 255, green 0, blue 110.
constexpr uint32_t kColorKeyMagenta = 0xFFFF006E;

// A texture name from a model file, relative to `base` (empty: the working
// folder), as a path that exists: a backslash is a folder separator, and a
// name not found as written is looked up again ignoring letter case, folder
// by folder. Returns base / the name with separators fixed when nothing
// matches.
std::string ResolveAssetPath(const std::filesystem::path& base, const std::string& name);

// Loads an image as RGBA8, top row first. With a non-zero colorKey (ARGB),
// every opaque texel of that colour becomes transparent black. False, with a
// one-line reason in *error, when the file cannot be read or its header
// declares more than 8192 texels on a side or 4096 x 4096 in all.
bool ReadImageFile(const std::string& path, uint32_t colorKey, ImageData& out, std::string* error);
