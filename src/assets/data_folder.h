// Where the game's files are read from: the folder that holds Material.
// Every name the catalogue and the model files give is relative to it.
#pragma once

#include <filesystem>
#include <string>

// Empty (the default) is the working folder.
void SetDataFolder(const std::filesystem::path& folder);
const std::filesystem::path& DataFolder();

// `relative` (e.g. "Material/Sound/BGM.wav") inside the data folder.
std::string DataPath(const std::string& relative);
