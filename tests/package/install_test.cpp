// `cmake --install` into a prefix of the test's own: the files in their
// places and valid by the desktop's own validators, then the installed
// program on the X display, played to a game over, keeping its best score
// where a player would look for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/temp_folder.h"
#include "e2e/child_process.h"
#include "e2e/x_display.h"
#include "package/package_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kInstallTimeout{120000};
constexpr milliseconds kToolTimeout{30000};
constexpr milliseconds kStartTimeout{15000};
// Without a jump the snowman soon meets a gap or a wall it cannot climb;
// generous, since a hang is what this catches.
constexpr milliseconds kRunTimeout{120000};
constexpr milliseconds kExitTimeout{5000};

class InstallTest : public ::testing::Test {
 protected:
  // One installation for every test here.
  static void SetUpTestSuite() {
    folder_ = new TempFolder("quillane-install");
    if (folder_->path().empty()) return;
    const ToolResult installed =
        RunTool({"cmake", "--install", QUILLANE_BUILD_DIR, "--prefix", Prefix().string()},
                kInstallTimeout);
    installed_ = installed.finished && installed.status == 0;
    installLog_ = installed.output;
  }

  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed:\n" << installLog_; }

  static fs::path Prefix() { return folder_->path() / "prefix"; }

  static inline TempFolder* folder_ = nullptr;
  static inline bool installed_ = false;
  static inline std::string installLog_;
};

// The validators' own output, stderr included, for the failure message.
ToolResult Validate(const std::string& command) {
  return RunTool({"sh", "-c", command + " 2>&1"}, kToolTimeout);
}

TEST_F(InstallTest, EveryFileIsInPlaceAndTheDesktopFilesAreValid) {
  for (const std::string& file : InstalledFiles())
    EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
  for (int size : {32, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const fs::path png = Prefix() / "share/icons/hicolor" / (side + "x" + side) / "apps" /
                         (std::string(QUILLANE_APP_ID) + ".png");
    EXPECT_EQ(PngSize(png), std::make_optional(std::make_pair(size, size))) << png;
  }
  EXPECT_EQ(fs::status(Prefix() / "bin/quillane").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);

  const fs::path desktop =
      Prefix() / "share/applications" / (std::string(QUILLANE_APP_ID) + ".desktop");
  const fs::path metainfo =
      Prefix() / "share/metainfo" / (std::string(QUILLANE_APP_ID) + ".metainfo.xml");
  // Each passes with its output starting as given (all of it, for an empty
  // one): a warning or a hint would come first. appstreamcli adds a
  // pedantic note on the capitals of the reverse-DNS name, as every such id
  // gets.
  struct Check {
    const char* tool;
    std::string command;
    const char* output;
  } checks[] = {
      {"desktop-file-validate", "desktop-file-validate '" + desktop.string() + "'", ""},
      {"appstreamcli", "appstreamcli validate --no-net '" + metainfo.string() + "'",
       "\n\u2714 Validation was successful"},
      {"groff", "groff -man -ww -z '" + (Prefix() / "share/man/man6/quillane.6").string() + "'",
       ""},
  };
  for (const Check& check : checks) {
    SCOPED_TRACE(check.tool);
    if (!HaveTool(check.tool)) {
      ADD_FAILURE() << check.tool << " is not installed (scripts/setup installs it)";
      continue;
    }
    const ToolResult result = Validate(check.command);
    EXPECT_EQ(result.status, 0) << result.output;
    if (*check.output == '\0') {
      EXPECT_EQ(result.output, "");
    } else {
      EXPECT_EQ(result.output.rfind(check.output, 0), 0u) << result.output;
    }
  }
  const std::string metainfoText = ReadText(metainfo);
  EXPECT_NE(metainfoText.find("<release version=\"" QUILLANE_VERSION "\""), std::string::npos);
  EXPECT_NE(metainfoText.find("<screenshot type=\"default\">"), std::string::npos);
  EXPECT_NE(ReadText(Prefix() / "share/doc/quillane/copyright").find("MIT License"),
            std::string::npos);
}

// Where the installed game keeps its best: the player's data folder when
// started anywhere else, the working folder when that holds Material (the
// portable way), or the folder --save names, which the first save makes.
// A copy of the program away from its Material plays with --data.
class InstalledGameTest : public InstallTest {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    InstallTest::SetUp();
    ASSERT_FALSE(scratch_.path().empty()) << scratch_.error();
  }

  void TearDown() override {
    game_.Kill();
    if (HasFailure()) std::fprintf(stderr, "game's output:\n%s", ReadText(Log()).c_str());
  }

  fs::path Log() const { return scratch_.path() / "game.log"; }

  // Holds Enter for a moment now and then until the best score appears:
  // the first press that the title screen sees starts the run, and the run
  // ends by itself since nothing jumps.
  void PlayToGameOver(WindowId window, const fs::path& score) {
    const auto deadline = Clock::now() + kRunTimeout;
    while (!fs::exists(score) && Clock::now() < deadline && game_.Running()) {
      SendKey(window, "keydown", "Return");
      std::this_thread::sleep_for(milliseconds(300));
      SendKey(window, "keyup", "Return");
      for (int i = 0; i < 20 && !fs::exists(score); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_TRUE(fs::exists(score)) << "no game over wrote " << score;
    ASSERT_TRUE(SendKey(window, "key", "Escape"));
    ASSERT_EQ(game_.WaitForExit(kExitTimeout), std::optional<int>(0));
  }

  TempFolder scratch_{"quillane-installed-game"};
  ChildProcess game_;
};

TEST_F(InstalledGameTest, TheBestScoreGoesWhereTheStartChose) {
  const fs::path root = scratch_.path();
  const fs::path xdg = root / "xdg";
  const fs::path material = Prefix() / "share/quillane/Material";
  const fs::path installed = Prefix() / "bin/quillane";
  const fs::path copy = root / "copy" / "quillane";
  fs::create_directories(copy.parent_path());
  fs::copy_file(installed, copy);
  struct Case {
    const char* what;
    fs::path program;
    const char* workFolder;
    bool materialThere;
    std::vector<std::string> args;
    fs::path score;  // where Score.txt must appear
  } cases[] = {
      {"from an empty folder: the player's data folder", installed, "empty", false, {},
       xdg / "quillane" / "Score.txt"},
      {"from a folder holding Material: that folder", installed, "portable", true, {},
       root / "portable" / "Score.txt"},
      {"--save names a folder that does not exist yet", installed, "saving", false,
       {"--save", (root / "saves" / "best").string()}, root / "saves" / "best" / "Score.txt"},
      {"--data for a copy with no Material beside it", copy, "copied", false,
       {"--data", (Prefix() / "share/quillane").string()}, xdg / "quillane" / "Score.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = root / c.workFolder;
    fs::create_directories(work);
    if (c.materialThere) fs::create_directory_symlink(material, work / "Material");
    fs::remove_all(xdg);
    const std::optional<WindowId> window =
        StartWithWindow(game_, c.program.string(), work, Log(), kStartTimeout, c.args,
                        {"XDG_DATA_HOME=" + xdg.string(), "HOME=" + (root / "home").string()});
    ASSERT_TRUE(window) << "no window appeared";
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(*window, c.score));
    EXPECT_EQ(fs::file_size(c.score), 4u);
    // Nothing anywhere else: not beside the program, not in the other places.
    for (const fs::path& other : {xdg / "quillane" / "Score.txt", work / "Score.txt",
                                  Prefix() / "share/quillane/Score.txt", Prefix() / "bin/Score.txt"})
      if (other != c.score) {
        EXPECT_FALSE(fs::exists(other)) << other;
      }
    EXPECT_FALSE(fs::exists(root / "home")) << "wrote into HOME despite XDG_DATA_HOME";
    game_.Kill();
  }
}

}  // namespace
