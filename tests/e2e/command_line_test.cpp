// The program's command line, through the real program: what help and the
// version print and where, the usage error's status, where --data and the
// search beside the program look, and --fullscreen's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/temp_folder.h"
#include "e2e/child_process.h"
#include "e2e/stand_in_window_manager.h"
#include "e2e/x_display.h"

namespace {

namespace fs = std::filesystem;
constexpr milliseconds kQuickTimeout{15000};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()) << scratch_.error(); }
  void TearDown() override { game_.Kill(); }

  // Runs the program to its end from an empty folder and with no display;
  // its status, and everything it wrote (both streams) in `output_`.
  std::optional<int> Run(const std::string& program, const std::vector<std::string>& args) {
    const fs::path work = scratch_.path() / "work";
    fs::create_directories(work);
    // Without a display no message box can hold the program up.
    if (!game_.Start(program, work, scratch_.path() / "output.txt", args, {"DISPLAY"}))
      return std::nullopt;
    std::optional<int> status = game_.WaitForExit(kQuickTimeout);
    output_ = ReadAll(scratch_.path() / "output.txt");
    return status;
  }

  TempFolder scratch_{"quillane-cli"};
  ChildProcess game_;
  std::string output_;
};

// Help and version on stdout; a line the program does not understand gets
// the usage on stderr. None of them needs a display or the Material folder.
TEST_F(CommandLineTest, HelpVersionAndUsageErrorsAnswerWithoutStartingTheGame) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* stdoutStart;  // "" for nothing on stdout
    const char* output;       // a piece of what it wrote, stdout or stderr
  } cases[] = {
      {{"--version"}, 0, "Quillane 1.0.1\n", "Quillane 1.0.1"},
      {{"--help"}, 0, "Usage: quillane ", "--save DIR"},
      {{"-h", "--bogus"}, 0, "Usage: quillane ", "--fullscreen"},
      {{"--bogus"}, 2, "", "'--bogus'"},
      {{"--data"}, 2, "", "--data needs a folder"},
      {{"--fullscreen", "--save"}, 2, "", "--save needs a folder"},
      {{"Material"}, 2, "", "Usage: quillane "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> argv{QUILLANE_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ToolResult out = RunTool(argv, kQuickTimeout);  // stdout only
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.status, c.status);
    if (*c.stdoutStart == '\0') {
      EXPECT_EQ(out.output, "");
    } else {
      EXPECT_EQ(out.output.rfind(c.stdoutStart, 0), 0u) << out.output;
    }
    EXPECT_EQ(Run(QUILLANE_BINARY, c.args), std::optional<int>(c.status));
    EXPECT_NE(output_.find(c.output), std::string::npos) << output_;
  }
  // Exactly the version line, nothing more.
  EXPECT_EQ(RunTool({QUILLANE_BINARY, "--version"}, kQuickTimeout).output, "Quillane 1.0.1\n");
}

// Where Material was looked for, named in the one stderr line: --data is the
// only place; without it a copy of the program away from any Material
// names the working folder, ../share/quillane and its own folder. No
// display: the message box cannot show and must not be waited for.
TEST_F(CommandLineTest, TheMissingMaterialLineNamesEveryPlaceLooked) {
  const fs::path empty = scratch_.path() / "no-data";
  fs::create_directories(empty);
  const fs::path copy = scratch_.path() / "bin" / "quillane";
  fs::create_directories(copy.parent_path());
  fs::copy_file(QUILLANE_BINARY, copy);
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> named;
    std::vector<std::string> notNamed;
  } cases[] = {
      {"--data without Material", QUILLANE_BINARY, {"--data", empty.string()}, {empty.string()},
       {fs::path(QUILLANE_BINARY).parent_path().string()}},
      {"a copy with nothing beside it", copy.string(), {},
       {(scratch_.path() / "work").string(), (scratch_.path() / "share" / "quillane").string(),
        copy.parent_path().string()},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.program, c.args), std::optional<int>(1));
    EXPECT_EQ(std::count(output_.begin(), output_.end(), '\n'), 1) << output_;
    for (const std::string& place : c.named)
      EXPECT_NE(output_.find(place), std::string::npos) << place << " in " << output_;
    for (const std::string& place : c.notNamed)
      EXPECT_EQ(output_.find(place + ","), std::string::npos) << place << " in " << output_;
  }
}

// --fullscreen covers the display; --windowed (the default, and whichever
// of the two comes last) keeps the 640 x 480 window. The test display has
// no window manager of its own to carry out the fullscreen request, so a
// stand-in does it as a desktop's would.
TEST_F(CommandLineTest, FullscreenCoversTheDisplayAndWindowedKeepsTheWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  for (const char* tool : {"xdotool", "xwininfo"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  StandInWindowManager manager;
  if (!manager.running()) GTEST_SKIP() << "another window manager runs on this display";
  const ToolResult root = RunTool({"xwininfo", "-root"}, kQuickTimeout);
  ASSERT_EQ(root.status, 0);
  auto field = [&](const std::string& name) {
    const size_t at = root.output.find(name);
    return at == std::string::npos ? -1 : std::atoi(root.output.c_str() + at + name.size());
  };
  const int screenWidth = field("Width: "), screenHeight = field("Height: ");
  ASSERT_GT(screenWidth, 640);
  fs::create_directory_symlink(QUILLANE_MATERIAL_DIR, scratch_.path() / "Material");
  struct Case {
    std::vector<std::string> args;
    int width, height;
  } cases[] = {
      {{"--fullscreen"}, screenWidth, screenHeight},
      {{"--windowed", "--fullscreen"}, screenWidth, screenHeight},
      {{"--fullscreen", "--windowed"}, 640, 480},
      {{}, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no option" : c.args.back());
    std::optional<WindowId> window = StartWithWindow(
        game_, QUILLANE_BINARY, scratch_.path(), scratch_.path() / "output.txt", kQuickTimeout, c.args);
    ASSERT_TRUE(window) << "no window appeared";
    // The request follows the mapping; give the size a moment to settle.
    std::optional<WindowInfo> info;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(3000);
    do {
      std::this_thread::sleep_for(milliseconds(100));
      info = DescribeWindow(*window);
    } while (info && (info->width != c.width || info->height != c.height) &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height);
    ASSERT_TRUE(SendKey(*window, "key", "Escape"));
    EXPECT_EQ(game_.WaitForExit(kQuickTimeout), std::optional<int>(0));
    game_.Kill();
  }
}

}  // namespace
