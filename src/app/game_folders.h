// Where the game reads its Material folder and keeps Score.txt.
//
// Started in a folder that holds Material, the game is portable: both live
// in the working folder, as `make run` and an unpacked copy expect.
// Otherwise it is installed: Material comes from ../share/quillane beside
// the program (or the program's own folder, which is the build folder), and
// the best score goes to the player's data folder, $XDG_DATA_HOME/quillane.
// --data and --save override either choice.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Everything the choice depends on, gathered once by the program.
struct FolderInputs {
  std::filesystem::path workingFolder;
  // The running program's real path, links resolved; empty when unknown.
  std::filesystem::path executable;
  // Environment values; empty when unset.
  std::string xdgDataHome;
  std::string home;
  // --data and --save; empty when not given.
  std::filesystem::path dataOption;
  std::filesystem::path saveOption;
};

struct GameFolders {
  bool materialFound = false;
  // Empty means the working folder (SessionSettings' convention), which
  // keeps the file names in messages as short as the portable game has them.
  std::filesystem::path dataFolder;
  std::filesystem::path saveFolder;
  // Every folder looked in for Material, in order, for the message when
  // none holds it.
  std::vector<std::filesystem::path> searched;
};

// Whether a folder holds a Material folder.
using MaterialProbe = std::function<bool(const std::filesystem::path& folder)>;

GameFolders ChooseGameFolders(const FolderInputs& inputs, const MaterialProbe& holdsMaterial);

// The live inputs: the working folder, /proc/self/exe, the environment, and
// the options of the command line.
FolderInputs ReadFolderInputs(const std::filesystem::path& dataOption,
                              const std::filesystem::path& saveOption);

// The probe on the real file system.
bool HoldsMaterialFolder(const std::filesystem::path& folder);

// One line for stderr (no newline at its end) and the longer text of the
// error box; both name every folder looked in.
std::string MissingMaterialLine(const GameFolders& folders);
std::string MissingMaterialText(const GameFolders& folders);
