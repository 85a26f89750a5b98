// A temporary working folder for one scripted run: it links to the game's
// Material folder, so the game finds its assets, but holds its own
// Score.txt, so a game over in a capture never changes the player's best.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class PrivateGameFolder {
 public:
  // Makes the folder, links Material and makes it the working directory.
  // Null, with the reason in *error, when the game folder has no Material
  // or the folder cannot be made.
  static std::unique_ptr<PrivateGameFolder> Enter(const std::filesystem::path& gameDir,
                                                  std::string* error);
  PrivateGameFolder(const PrivateGameFolder&) = delete;
  PrivateGameFolder& operator=(const PrivateGameFolder&) = delete;
  // Goes back to the previous working directory and removes the folder,
  // leaving the linked Material untouched.
  ~PrivateGameFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  PrivateGameFolder(std::filesystem::path path, std::filesystem::path previous)
      : path_(std::move(path)), previous_(std::move(previous)) {}

  std::filesystem::path path_;
  std::filesystem::path previous_;
};
