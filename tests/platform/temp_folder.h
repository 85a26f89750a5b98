// A fresh folder for the files a test writes; names are given relative to
// it and turned into full paths with P().
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/temp_folder.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()) << folder_.error(); }

  // `name` inside the test's folder.
  std::string P(const std::string& name) const { return (folder_.path() / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p(P(name));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TempFolder folder_{"quillane-platform-test"};
};
