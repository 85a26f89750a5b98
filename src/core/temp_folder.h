// A fresh folder of its own under the system's temporary folder, removed
// with everything in it when the object goes: for the best-score file of a
// scripted run, a benchmark or a test, which must never be the player's.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
 public:
  // `prefix` starts the folder's name; an empty path() means it could not
  // be made (error() says why).
  explicit TempFolder(const std::string& prefix);
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};
