// The whole program under LeakSanitizer: started, a run played to its game
// over, a new game started, and quit. Only the sanitizer build looks; the
// suppressions (lsan.supp) cover what the GL driver, SDL and the X
// libraries keep for the life of the process, never the game's own code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/child_process.h"
#include "e2e/private_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: a sanitized game draws with a software renderer.
constexpr milliseconds kStartTimeout{60000};
constexpr milliseconds kGameOverTimeout{180000};
constexpr milliseconds kExitTimeout{60000};

TEST(WholeProgram, LeaksNothingThroughAGameOverANewGameAndAQuit) {
#ifndef QUILLANE_SANITIZED
  GTEST_SKIP() << "only the sanitizer build looks for leaks";
#endif
  for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  std::string pattern = (fs::temp_directory_path() / "quillane-leak-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern, game = root / "game", score = game / "Score.txt";
  fs::create_directory(game);
  fs::create_directory_symlink(QUILLANE_MATERIAL_DIR, game / "Material");
  const std::string zero("\0\0\0\0", 4);  // any run beats it, so the game over shows in the file
  std::ofstream(score, std::ios::binary) << zero;

  PrivateDisplay display;
  ASSERT_TRUE(display.Start(root));
  ChildProcess program;
  // The GL driver is unloaded when the display closes; what it kept would
  // then show as leaks of an unknown module, which no suppression can name.
  // Loaded first, it stays to the end (and must then come before the
  // sanitizer's own library).
  ASSERT_TRUE(program.StartCommand(
      {QUILLANE_BINARY}, game, root / "stderr.txt",
      {"DISPLAY=" + display.name(), "LD_PRELOAD=" QUILLANE_GL_DRIVERS,
       "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
       std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") +
           QUILLANE_LSAN_SUPPRESSIONS}));
  std::optional<unsigned long> window;
  for (auto deadline = Clock::now() + kStartTimeout; !window && Clock::now() < deadline;
       std::this_thread::sleep_for(milliseconds(200)))
    window = FindWindow(display.name(), "Quillane Ver.1.0.1");
  ASSERT_TRUE(window) << "no window";

  // Held, Enter starts the run as soon as the title shows; without a jump
  // the snowman soon meets a wall and is left behind.
  ASSERT_TRUE(Key(display.name(), *window, "keydown", "Return"));
  bool over = false;
  for (auto deadline = Clock::now() + kGameOverTimeout; !over && Clock::now() < deadline;
       std::this_thread::sleep_for(milliseconds(250)))
    over = ReadText(score) != zero;
  ASSERT_TRUE(Key(display.name(), *window, "keyup", "Return"));
  ASSERT_TRUE(over) << "no game over";
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_TRUE(Key(display.name(), *window, "key", "Return"));  // a new game
  std::this_thread::sleep_for(milliseconds(2000));
  ASSERT_TRUE(Key(display.name(), *window, "key", "Escape"));

  const std::optional<int> status = program.WaitForExit(kExitTimeout);
  const std::string err = ReadText(root / "stderr.txt");
  EXPECT_EQ(status, std::optional<int>(0)) << err;
  EXPECT_EQ(err.find("LeakSanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
  fs::remove_all(root);
}

}  // namespace
