// The real program on the X display: its window, the keys that start a run
// and end the program, the ways it can be closed, what it leaves in
// Score.txt, and what it does without its Material folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "e2e/child_process.h"
#include "e2e/private_display.h"
#include "e2e/x_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: the machine may be busy with other tests. A hang is what these
// catch, not slowness.
constexpr milliseconds kStartTimeout{15000};
constexpr milliseconds kReactTimeout{8000};
constexpr milliseconds kExitTimeout{5000};

// Regions of the 640 x 480 picture. The ground, the snowman and the board
// stand still on the title screen (only the clouds above them drift) and
// scroll once a run starts.
constexpr Rect kGroundBand{0, 300, 640, 180};
// The five digits of the current distance, top right, below their label.
constexpr Rect kScoreDigits{440, 27, 155, 43};

// A folder of its own for each test: the game's working directory, and the
// game's stderr beside it.
class ProgramTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillane-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    gameDir_ = root_ / "game";
    fs::create_directory(gameDir_);
  }

  void TearDown() override {
    game_.Kill();
    if (HasFailure()) std::fprintf(stderr, "game's stderr:\n%s", ReadText(StderrFile()).c_str());
    if (!root_.empty()) fs::remove_all(root_);
  }

  fs::path StderrFile() const { return root_ / "stderr.txt"; }

  ChildProcess game_;
  fs::path root_, gameDir_;
};

class ProgramTest : public ProgramTestBase {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    for (const char* tool : {"xdotool", "xwininfo", "import"})
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    ProgramTestBase::SetUp();
    fs::create_directory_symlink(QUILLANE_MATERIAL_DIR, gameDir_ / "Material");
  }

  // Starts the game and waits for its window to show the title screen: a
  // full picture whose ground stands still.
  void StartToTitle() {
    std::optional<WindowId> window =
        StartWithWindow(game_, QUILLANE_BINARY, gameDir_, StderrFile(), kStartTimeout);
    ASSERT_TRUE(window) << "no window appeared";
    window_ = *window;
    const auto deadline = Clock::now() + kStartTimeout;
    std::optional<Picture> previous;
    while (Clock::now() < deadline) {
      std::optional<Picture> now = Screenshot(window_);
      if (now && previous && DistinctColours(*now) > 200 &&
          CountDifferences(*previous, *now, kGroundBand) == 0) {
        title_ = *now;
        return;
      }
      previous = now;
      std::this_thread::sleep_for(milliseconds(100));
    }
    FAIL() << "the title screen never settled";
  }

  // Screenshots until one differs from `before` in `area`.
  std::optional<Picture> AwaitChange(const Picture& before, Rect area) {
    const auto deadline = Clock::now() + kReactTimeout;
    while (Clock::now() < deadline) {
      std::optional<Picture> now = Screenshot(window_);
      if (now && CountDifferences(before, *now, area) > 0) return now;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return std::nullopt;
  }

  // Holds Enter until the ground starts to scroll: the game samples keys
  // once a frame, so a press too short to span a frame would be missed.
  std::optional<Picture> StartRun() {
    EXPECT_TRUE(SendKey(window_, "keydown", "Return"));
    std::optional<Picture> running = AwaitChange(title_, kGroundBand);
    EXPECT_TRUE(SendKey(window_, "keyup", "Return"));
    return running;
  }

  WindowId window_ = 0;
  Picture title_;
};

TEST_F(ProgramTest, WindowIsTitledAndShowsTheGameIn640By480) {
  ASSERT_NO_FATAL_FAILURE(StartToTitle());
  std::optional<WindowInfo> info = DescribeWindow(window_);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, "Quillane Ver.1.0.1");
  EXPECT_EQ(info->width, 640);
  EXPECT_EQ(info->height, 480);
  EXPECT_TRUE(info->viewable);
  EXPECT_EQ(title_.width, 640);
  EXPECT_EQ(title_.height, 480);
}

TEST_F(ProgramTest, NothingRunsBeforeEnterThenEnterStartsARunAndTheScoreCounts) {
  ASSERT_NO_FATAL_FAILURE(StartToTitle());
  std::this_thread::sleep_for(milliseconds(300));
  std::optional<Picture> waited = Screenshot(window_);
  ASSERT_TRUE(waited);
  EXPECT_EQ(CountDifferences(title_, *waited, kGroundBand), 0) << "the game moved by itself";
  EXPECT_EQ(DarkMask(title_, kScoreDigits), DarkMask(*waited, kScoreDigits));

  std::optional<Picture> running = StartRun();
  ASSERT_TRUE(running) << "Enter did not start a run";
  const auto deadline = Clock::now() + kReactTimeout;
  bool counted = false;
  while (!counted && Clock::now() < deadline) {
    std::optional<Picture> now = Screenshot(window_);
    counted = now && DarkMask(*now, kScoreDigits) != DarkMask(title_, kScoreDigits);
  }
  EXPECT_TRUE(counted) << "the score digits never changed";
}

TEST_F(ProgramTest, EscapeAndTheCloseRequestEndTheProgramWithStatusZero) {
  struct Case {
    const char* what;
    bool inRun;
    bool closeBox;
  };
  const Case cases[] = {
      {"Escape on the title screen", false, false},
      {"Escape during a run", true, false},
      {"close request on the title screen", false, true},
      {"close request during a run", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    if (c.inRun) {
      ASSERT_TRUE(StartRun()) << "Enter did not start a run";
    }
    if (c.closeBox) {
      ASSERT_TRUE(RequestClose(window_));
    } else {
      ASSERT_TRUE(SendKey(window_, "key", "Escape"));
    }
    EXPECT_EQ(game_.WaitForExit(kExitTimeout), std::optional<int>(0));
    game_.Kill();
  }
}

// Where the 640 x 480 picture must be in a window of this size.
Rect PictureIn(int width, int height) {
  if (width * 3 > height * 4) {
    const int w = (height * 4 + 1) / 3;
    return {(width - w) / 2, 0, w, height};
  }
  const int h = (width * 3 + 2) / 4;
  return {0, (height - h) / 2, width, h};
}

// The bars around the picture are black, and the picture reaches them on
// every side.
void ExpectLetterboxed(const Picture& shown, Rect p) {
  SCOPED_TRACE(testing::Message() << "picture " << p.width << " x " << p.height << " at ("
                                  << p.x << ", " << p.y << ") in " << shown.width << " x "
                                  << shown.height);
  const Rect bars[] = {{0, 0, p.x, shown.height},
                       {p.x + p.width, 0, shown.width - p.x - p.width, shown.height},
                       {0, 0, shown.width, p.y},
                       {0, p.y + p.height, shown.width, shown.height - p.y - p.height}};
  for (const Rect& bar : bars) EXPECT_EQ(CountLit(shown, bar), 0) << "a bar is not black";
  const Rect edges[] = {{p.x, p.y, 1, p.height},
                        {p.x + p.width - 1, p.y, 1, p.height},
                        {p.x, p.y, p.width, 1},
                        {p.x, p.y + p.height - 1, p.width, 1}};
  for (const Rect& edge : edges)
    EXPECT_GT(CountLit(shown, edge), edge.width * edge.height / 2) << "the picture stops short";
}

// Fullscreen and resizing take a window manager to carry them out: these
// tests start on the title screen under openbox.
class WindowManagedProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    if (!HaveTool("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(windowManager_.Start(root_));
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    screen_ = DescribeScreen();
    ASSERT_TRUE(screen_);
  }

  WindowManager windowManager_;
  std::optional<WindowInfo> screen_;
};

TEST_F(WindowManagedProgramTest, ResizedOrFullscreenThePictureKeepsItsShapeBetweenBlackBars) {
  std::optional<WindowInfo>& screen = screen_;
  const struct {
    const char* what;
    std::function<bool()> act;
    int width, height;
    Rect picture;
  } steps[] = {
      {"resized to 800 x 450", [&] { return ResizeWindow(window_, 800, 450); }, 800, 450,
       {100, 0, 600, 450}},
      {"F11", [&] { return SendKey(window_, "key", "F11"); }, screen->width, screen->height,
       PictureIn(screen->width, screen->height)},
      {"F11 again", [&] { return SendKey(window_, "key", "F11"); }, 800, 450, {100, 0, 600, 450}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.act());
    const auto deadline = Clock::now() + kReactTimeout;
    std::optional<WindowInfo> info;
    do {
      std::this_thread::sleep_for(milliseconds(100));
      info = DescribeWindow(window_);
    } while (info && (info->width != step.width || info->height != step.height) &&
             Clock::now() < deadline);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->width, step.width);
    ASSERT_EQ(info->height, step.height);
    std::this_thread::sleep_for(milliseconds(300));  // a frame or two at the new size
    std::optional<Picture> shown = Screenshot(window_);
    ASSERT_TRUE(shown);
    ExpectLetterboxed(*shown, step.picture);
  }
}

// Alt+Enter is the fullscreen chord, not Enter: held on the title screen,
// even after Alt is let go, it starts no run. Back at 640 x 480 the picture
// is the very one from before.
TEST_F(WindowManagedProgramTest, AltEnterTogglesFullscreenAndNeverStartsARun) {
  std::optional<WindowInfo>& screen = screen_;
  auto awaitSize = [&](int width, int height) {
    const auto deadline = Clock::now() + kReactTimeout;
    while (Clock::now() < deadline) {
      std::optional<WindowInfo> info = DescribeWindow(window_);
      if (info && info->width == width && info->height == height) return true;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(SendKey(window_, "keydown", "alt+Return"));
  EXPECT_TRUE(awaitSize(screen->width, screen->height)) << "no fullscreen";
  ASSERT_TRUE(SendKey(window_, "keyup", "alt"));
  std::this_thread::sleep_for(milliseconds(500));  // Enter alone held for many frames
  ASSERT_TRUE(SendKey(window_, "keyup", "Return"));
  ASSERT_TRUE(SendKey(window_, "key", "alt+Return"));
  ASSERT_TRUE(awaitSize(640, 480)) << "not back to 640 x 480";
  std::this_thread::sleep_for(milliseconds(300));
  std::optional<Picture> back = Screenshot(window_);
  ASSERT_TRUE(back);
  EXPECT_EQ(CountDifferences(title_, *back, kGroundBand), 0) << "a run started";
}

// Another client destroying the window is not a close request: the X
// library ends the program with its own status. What matters is that it ends.
TEST_F(ProgramTest, WindowDestroyedFromOutsideEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartToTitle());
  ToolResult closed = RunTool({"xdotool", "windowclose", std::to_string(window_)}, kExitTimeout);
  ASSERT_TRUE(closed.finished);
  std::optional<int> status = game_.WaitForExit(kExitTimeout);
  ASSERT_TRUE(status) << "still running without its window";
  RecordProperty("exitStatus", *status);
}

TEST_F(ProgramTest, QuittingInTheMiddleOfARunLeavesScoreTxtAsItWas) {
  const fs::path score = gameDir_ / "Score.txt";
  const std::string best("\xD2\x04\x00\x00", 4);  // 1234, beyond any run this short
  { std::ofstream(score, std::ios::binary) << best; }
  struct stat before {};
  ASSERT_EQ(::stat(score.c_str(), &before), 0);

  ASSERT_NO_FATAL_FAILURE(StartToTitle());
  ASSERT_TRUE(StartRun()) << "Enter did not start a run";
  ASSERT_TRUE(SendKey(window_, "key", "Escape"));
  ASSERT_EQ(game_.WaitForExit(kExitTimeout), std::optional<int>(0));

  EXPECT_EQ(ReadText(score), best);
  // Not even rewritten with the same bytes: a save replaces the file.
  struct stat after {};
  ASSERT_EQ(::stat(score.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_FALSE(fs::exists(gameDir_ / "Score.txt.tmp"));
}

// No display needed: the program looks for its Material before it opens
// anything. Where a message box can be shown it is dismissed like a user
// would; where it cannot, the program must not wait for it.
TEST_F(ProgramTestBase, WithoutMaterialExitsWithStatusOneAndOneLineOnStderr) {
  // A copy of the program: the built one finds the build's Material beside
  // itself.
  const fs::path copy = root_ / "bin" / "quillane";
  fs::create_directories(copy.parent_path());
  fs::copy_file(QUILLANE_BINARY, copy);
  ASSERT_TRUE(game_.Start(copy.string(), gameDir_, StderrFile()));
  const auto deadline = Clock::now() + kStartTimeout;
  std::optional<int> status;
  bool dismissed = false;
  // SDL draws the box in a process of its own, so it is found by its title.
  const char* display = std::getenv("DISPLAY");
  while (!(status = game_.WaitForExit(milliseconds(200))) && Clock::now() < deadline) {
    if (dismissed || display == nullptr) continue;
    if (std::optional<WindowId> box = FindWindowTitled("ERROR"))
      dismissed = SendKey(*box, "key", "Return");
  }
  ASSERT_TRUE(status) << "the program hung without its Material folder";
  EXPECT_EQ(*status, 1);
  if (display != nullptr) {
    EXPECT_TRUE(dismissed) << "no message box was seen";
  }
  const std::string err = ReadText(StderrFile());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Material"), std::string::npos) << err;
  EXPECT_NE(err.find(gameDir_.filename().string()), std::string::npos)
      << "names the folder: " << err;
}

}  // namespace
