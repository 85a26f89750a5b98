// What the package and install tests share: the files every installation
// holds, and small readers for what they check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Paths below the prefix (no leading slash) that an installation must hold.
std::vector<std::string> InstalledFiles();


// Width and height from a PNG's header; nothing if it is not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);
