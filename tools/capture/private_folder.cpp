/*
 * Enter checks that the game folder has a Material directory, makes a fresh folder under the
 * system temporary directory, links Material into it and switches the working directory there. The
 * returned object remembers the working directory from before the switch, and its destructor goes
 * back to it and deletes the folder. Any failure after the object exists is unwound by that
 * destructor.
 */
#include "private_folder.h"

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// mkdtemp rewrites the trailing XXXXXX in place and creates the folder, so the pattern string
// itself becomes the new folder's path.
bool MakeTempFolder(fs::path* folder, std::string* error) {
  std::error_code code;
  std::string pattern = (fs::temp_directory_path(code) / "quillane-capture-XXXXXX").string();
  if (code || mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a temporary folder for the run";
    return false;
  }
  *folder = pattern;
  return true;
}

}  // namespace

std::unique_ptr<PrivateGameFolder> PrivateGameFolder::Enter(const fs::path& gameDir,
                                                            std::string* error) {
  std::error_code code;
  // Made absolute because the link must still resolve after the working directory changes below.
  const fs::path material = fs::absolute(gameDir / "Material", code);
  if (code || !fs::is_directory(material, code)) {
    *error = "no Material folder in '" + gameDir.string() + "' (see --game-dir)";
    return nullptr;
  }
  const fs::path previous = fs::current_path(code);
  fs::path folder;
  if (code || !MakeTempFolder(&folder, error)) return nullptr;
  // From here on the destructor cleans up whatever follows.
  std::unique_ptr<PrivateGameFolder> entered(new PrivateGameFolder(folder, previous));
  // The link and the directory change share one error_code; the change is tried only if the link
  // was made, and either failure returns null, so the destructor of entered removes the half-made
  // folder.
  fs::create_directory_symlink(material, folder / "Material", code);
  if (!code) fs::current_path(folder, code);
  if (code) {
    *error = "cannot prepare " + folder.string() + ": " + code.message();
    return nullptr;
  }
  return entered;
}

PrivateGameFolder::~PrivateGameFolder() {
  std::error_code code;
  // Going back first means the process is not left inside the folder it is about to delete; errors
  // are dropped because a destructor has no way to report them.
  fs::current_path(previous_, code);
  // remove_all removes the link itself and never follows it into Material.
  fs::remove_all(path_, code);
}
