#include "app/game_folders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMaterial = "Material";
constexpr const char* kGameName = "quillane";

// The XDG base directory rules: a relative $XDG_DATA_HOME is invalid and
// is ignored. Without a home either, the working folder is all we have.
fs::path PlayerDataFolder(const FolderInputs& in) {
  const fs::path xdg = in.xdgDataHome;
  if (!xdg.empty() && xdg.is_absolute()) return xdg / kGameName;
  if (!in.home.empty()) return fs::path(in.home) / ".local" / "share" / kGameName;
  return {};
}

// Where an installed or a built game keeps its Material: the prefix's
// share/quillane, then the program's own folder (the build folder).
std::vector<fs::path> BesideTheProgram(const fs::path& executable) {
  if (executable.empty()) return {};
  const fs::path bin = executable.parent_path();
  return {(bin / ".." / "share" / kGameName).lexically_normal(), bin};
}

std::string Shown(const GameFolders& folders, const std::string& separator) {
  std::string list;
  for (const fs::path& folder : folders.searched) {
    if (!list.empty()) list += separator;
    list += folder.string();
  }
  return list;
}

}  // namespace

GameFolders ChooseGameFolders(const FolderInputs& in, const MaterialProbe& holdsMaterial) {
  GameFolders out;
  const bool portable = holdsMaterial(in.workingFolder);
  if (!in.dataOption.empty()) {
    out.searched = {in.dataOption};
    out.materialFound = holdsMaterial(in.dataOption);
    out.dataFolder = in.dataOption;
  } else {
    out.searched = {in.workingFolder};
    out.materialFound = portable;
    for (const fs::path& folder : BesideTheProgram(in.executable)) {
      if (out.materialFound) break;
      // Started in the build folder, that folder was the first looked in.
      if (folder == in.workingFolder) continue;
      out.searched.push_back(folder);
      if (holdsMaterial(folder)) {
        out.materialFound = true;
        out.dataFolder = folder;
      }
    }
  }
  if (!in.saveOption.empty()) {
    out.saveFolder = in.saveOption;
  } else if (!portable) {
    out.saveFolder = PlayerDataFolder(in);
  }
  return out;
}

FolderInputs ReadFolderInputs(const fs::path& dataOption, const fs::path& saveOption) {
  FolderInputs in;
  std::error_code error;
  in.workingFolder = fs::current_path(error);
  // The kernel's link is the program's real file, wherever it was started
  // from and through whatever symbolic links.
  in.executable = fs::read_symlink("/proc/self/exe", error);
  if (error) in.executable.clear();
  if (const char* value = std::getenv("XDG_DATA_HOME")) in.xdgDataHome = value;
  if (const char* value = std::getenv("HOME")) in.home = value;
  in.dataOption = dataOption;
  in.saveOption = saveOption;
  return in;
}

bool HoldsMaterialFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / kMaterial, error);
}

std::string MissingMaterialLine(const GameFolders& folders) {
  return std::string("quillane: no Material folder in ") + Shown(folders, ", ") +
         "; start the game with `make run`, install it, or name its folder with --data";
}

std::string MissingMaterialText(const GameFolders& folders) {
  return "The game's Material folder was not found. Looked in:\n\n" + Shown(folders, "\n") +
         "\n\nStart the game from the folder that holds Material (for example with `make "
         "run` in the source folder), install it, or name that folder with --data.";
}
