// The generator as the build runs it: the same bytes on every run, and a
// clear failure instead of a half-written folder it does not report.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace fs = std::filesystem;

namespace {

int RunGenerator(const std::string& args) {
  const std::string command = std::string(QUILLANE_ASSETGEN) + " " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quillane-assetgen-XXXXXX").string();
    path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

TEST(Generator, WritesTheSameFolderOnEveryRun) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  ASSERT_EQ(RunGenerator(dir.path.string()), 0);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(GameRoot() / "Material")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), GameRoot());
    ASSERT_TRUE(fs::exists(dir.path / relative)) << relative;
    EXPECT_TRUE(Contents(entry.path()) == Contents(dir.path / relative)) << relative << " differs";
    ++files;
  }
  // The models, the sounds, the cloud and the textures the models name.
  EXPECT_GT(files, kModelCount + std::size(kSoundFiles) + 1);
}

TEST(Generator, FailsWithoutAFolderOrWhenItCannotWrite) {
  EXPECT_NE(RunGenerator(""), 0);
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path blocker = dir.path / "not-a-folder";
  std::ofstream(blocker) << "x";
  EXPECT_NE(RunGenerator(blocker.string()), 0);
}

}  // namespace
