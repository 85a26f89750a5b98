// Turns a folder of game files into the same folder with every .x model
// packed (platform/packed_model.h) and every other file copied as it is.
#pragma once

#include <filesystem>
#include <string>

struct PackSummary {
  int models = 0;
  int copied = 0;
};

// Writes into `to`, which must not lie inside `from`. False, with a
// one-line reason in *error, at the first file that cannot be read,
// packed or written.
bool PackFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                PackSummary* summary, std::string* error);
