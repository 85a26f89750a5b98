// Every input the fuzzers found a fault with is kept in cases/TARGET and
// replayed here through the same harness, with the committed seeds beside
// them, so that a fault fixed once stays fixed in every build (the sanitizer
// build sees the memory errors the fuzzers saw).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/hi_score.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  return files;
}

class FuzzReplayTest : public ::testing::TestWithParam<FuzzTarget> {
 protected:
  void TearDown() override { SetSaveFolder({}); }
};

TEST_P(FuzzReplayTest, KeptInputsAndSeedsPass) {
  const FuzzTarget target = GetParam();
  std::vector<fs::path> inputs = FilesIn(fs::path(QUILLANE_FUZZ_CASES_DIR) / target.name);
  const std::vector<fs::path> seeds = FilesIn(fs::path(QUILLANE_FUZZ_SEEDS_DIR) / target.name);
  inputs.insert(inputs.end(), seeds.begin(), seeds.end());
  for (const fs::path& input : inputs) {
    const std::vector<uint8_t> bytes = ReadAll(input);
    const char* fault = target.run(bytes.data(), bytes.size());
    EXPECT_EQ(fault, nullptr) << input << ": " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

// The folders are named after the targets; a renamed target would silently
// replay nothing.
TEST(FuzzReplayFolders, EveryFolderBelongsToATarget) {
  for (const char* root : {QUILLANE_FUZZ_CASES_DIR, QUILLANE_FUZZ_SEEDS_DIR}) {
    std::error_code ec;
    for (fs::directory_iterator it(root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (!it->is_directory()) continue;
      bool known = false;
      for (const FuzzTarget& target : kFuzzTargets) known = known || it->path().filename() == target.name;
      EXPECT_TRUE(known) << it->path();
    }
  }
}

}  // namespace
