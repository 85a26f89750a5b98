#include "assets/data_folder.h"

namespace {

std::filesystem::path dataFolder;

}  // namespace

void SetDataFolder(const std::filesystem::path& folder) { dataFolder = folder; }

const std::filesystem::path& DataFolder() { return dataFolder; }

std::string DataPath(const std::string& relative) {
  // In the working folder the names stay as the catalogue spells them, and
  // so do the messages that name them.
  if (dataFolder.empty()) return relative;
  return (dataFolder / relative).string();
}
