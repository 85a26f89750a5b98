// Starts the real tool on the generated Material folder, under the display
// the tests run with.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The status stays -1 if popen fails or the tool did not exit normally, for example when killed by
// a signal.
struct ToolResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// The environment text goes before the binary, so the shell applies it as variable assignments for
// this one command. 2>&1 merges stderr into the captured output.
ToolResult RunTool(const std::string& arguments, const std::string& environment = "") {
  const std::string command =
      environment + " " + QUILLANE_CAPTURE_BINARY + " " + arguments + " 2>&1";
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  // fgets null-terminates every piece it reads, so appending chunk.data() adds exactly the bytes
  // read.
  std::array<char, 256> chunk;
  while (fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.output += chunk.data();
  const int status = pclose(pipe);
  // pclose returns a wait status, which the macros decode into the tool's exit code.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Pixels are row-major, one 0xRRGGBB value each.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // RGB packed
};

Picture LoadPicture(const fs::path& file) {
  Picture picture;
  int channels = 0;
  // Asking for 3 channels makes stb convert any source format to RGB; channels only reports what
  // the file held. On failure the picture stays 0 by 0 with no pixels, so the size checks fail
  // rather than crash.
  unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (data == nullptr) return picture;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    const unsigned char* p = data + i * 3;
    // For example, (255, 128, 0) packs to 0xFF8000.
    picture.pixels.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  }
  stbi_image_free(data);
  return picture;
}

size_t DistinctColours(const Picture& picture) {
  return std::set<uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CaptureRun : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, hence the writable string. The ASSERT stops the test
  // before root is used empty.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "capture-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    out = root / "out";
  }
  // Removes the temporary folder with everything the tool wrote into it.
  void TearDown() override { fs::remove_all(root); }

  fs::path root, out;
};

// Enter at frame 5 starts the run, so frame 3 shows the title and frame 60 shows the run.
// "shots/run.png" checks that a subfolder under --out is created.
TEST_F(CaptureRun, SavesFullPicturesOfTheChosenFrames) {
  const ToolResult run = RunTool(std::string("--game-dir ") + QUILLANE_GAME_DIR +
                                 " --seed 5 --keys enter@5 --shots 3:title.png,60:shots/run.png"
                                 " --out " +
                                 out.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture title = LoadPicture(out / "title.png");
  const Picture running = LoadPicture(out / "shots/run.png");
  for (const Picture* picture : {&title, &running}) {
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    // Sky, ground, snowman and lettering: far more than a cleared target.
    EXPECT_GT(DistinctColours(*picture), 100u);
  }
  // Compares every pixel of the two frames, so any change in the scene passes.
  EXPECT_NE(title.pixels, running.pixels) << "the run should have moved the scene";
}

// TMPDIR points the tool at a folder inside root, so the last-but-one check can see that the tool
// removed its private folder.
TEST_F(CaptureRun, GameOverNeverTouchesThePlayersBestScore) {
  const fs::path game = root / "game";
  const fs::path temp = root / "tmp";
  fs::create_directories(game);
  fs::create_directories(temp);
  // Material is linked, not copied. The final check confirms that nothing under the shared
  // original was removed through the link.
  fs::create_directory_symlink(fs::path(QUILLANE_GAME_DIR) / "Material", game / "Material");
  const std::string best("\x07\x00\x00\x00", 4);
  std::ofstream(game / "Score.txt", std::ios::binary) << best;

  // Without a jump the snowman soon meets a wall and is left behind.
  const ToolResult run = RunTool("--game-dir " + game.string() +
                                     " --seed 2 --keys enter@2 --until-game-over"
                                     " --shots over:gameover.png --out " +
                                     out.string(),
                                 "TMPDIR=" + temp.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("game over at frame"), std::string::npos) << run.output;
  EXPECT_EQ(LoadPicture(out / "gameover.png").width, 640);
  // Score.txt must keep its exact bytes after a game over.
  EXPECT_EQ(ReadBytes(game / "Score.txt"), best);
  EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 2)
      << "only Material and Score.txt belong in the game folder";
  EXPECT_TRUE(fs::is_empty(temp)) << "the private folder should be gone";
  EXPECT_TRUE(fs::is_directory(fs::path(QUILLANE_GAME_DIR) / "Material" / "Snowman"));
}

// Exit status 2 marks command-line errors, and 1 marks problems met while running. In the last
// case the 8 frames end before any game over, so over:b.png is reported as not taken.
TEST_F(CaptureRun, ExplainsWhyItCannotRun) {
  struct Case {
    std::string arguments;
    int status;
    std::string says;
  };
  // The leading space lets the text be appended straight onto each argument string.
  const std::string gameDir = std::string(" --game-dir ") + QUILLANE_GAME_DIR;
  const Case cases[] = {
      {"--shots 10:a.png --keys jump@3" + gameDir, 2, "jump@3"},
      {"--shots 10:a" + gameDir, 2, ".png"},
      {"--shots 10:a.png --game-dir " + root.string(), 1, "no Material folder"},
      {"--shots 999:a.png --frames 20" + gameDir, 2, "beyond --frames 20"},
      {"--shots 5:a.png,over:b.png --frames 8 --out " + out.string() + gameDir, 1,
       "b.png was not taken"},
  };
  for (const Case& c : cases) {
    const ToolResult run = RunTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // --help alone exits with status 0.
  EXPECT_EQ(RunTool("--help").status, 0);
}

}  // namespace
