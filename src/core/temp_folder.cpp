/*
 * Creates a uniquely named folder under the system temporary folder and removes it with everything
 * in it on destruction; on failure path_ stays empty with the reason in error_, so the destructor
 * removes nothing.
 */
#include "core/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code code;
  const fs::path base = fs::temp_directory_path(code);
  if (code) {
    error_ = "no temporary folder: " + code.message();
    return;
  }
  // mkdtemp picks a name nobody else has and makes it in one step.
  const std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp rewrites the X's in place, so it gets a writable, null-terminated copy of the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    error_ = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
    return;
  }
  path_ = name.data();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
