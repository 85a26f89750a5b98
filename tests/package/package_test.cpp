// The Debian package as `make package` makes it: cpack on this build, then
// what dpkg-deb says of the file: the files it installs under /usr, its
// version, and the runtime libraries it pulls in by dependency.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/temp_folder.h"
#include "e2e/child_process.h"
#include "package/package_files.h"

namespace {

namespace fs = std::filesystem;

// Stripping, dpkg-shlibdeps and xz over the Material folder take a while on
// a busy machine.
constexpr milliseconds kPackTimeout{240000};
constexpr milliseconds kReadTimeout{30000};

TEST(PackageTest, TheDebPackageHoldsTheGameAndDependsOnItsLibraries) {
  for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  TempFolder out("quillane-package");
  ASSERT_FALSE(out.path().empty()) << out.error();
  const ToolResult packed = RunTool({"cpack", "--config", QUILLANE_BUILD_DIR "/CPackConfig.cmake",
                                     "-B", out.path().string()},
                                    kPackTimeout);
  ASSERT_TRUE(packed.finished) << "cpack did not finish in time";
  ASSERT_EQ(packed.status, 0) << packed.output;
  const fs::path deb = out.path() / ("quillane_" QUILLANE_VERSION "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << packed.output;

  const ToolResult listing = RunTool({"dpkg-deb", "--contents", deb.string()}, kReadTimeout);
  ASSERT_EQ(listing.status, 0);
  for (const std::string& file : InstalledFiles())
    EXPECT_NE(listing.output.find(" ./usr/" + file + "\n"), std::string::npos) << file;
  EXPECT_EQ(listing.output.find("./usr/local"), std::string::npos) << "packed for the wrong prefix";

  const ToolResult info = RunTool({"dpkg-deb", "--info", deb.string()}, kReadTimeout);
  ASSERT_EQ(info.status, 0);
  EXPECT_NE(info.output.find(" Package: quillane\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find(" Version: " QUILLANE_VERSION "\n"), std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find(" Architecture: amd64\n"), std::string::npos) << info.output;
  const ToolResult depends = RunTool({"dpkg-deb", "--field", deb.string(), "Depends"}, kReadTimeout);
  ASSERT_EQ(depends.status, 0);
  for (const char* library : {"libsdl2-2.0-0", "libassimp5", "libepoxy0", "libc6", "libgl1"})
    EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
  // The tools that build it are no business of a player's machine.
  for (const char* dev : {"-dev", "cmake"})
    EXPECT_EQ(depends.output.find(dev), std::string::npos) << depends.output;
}

}  // namespace
