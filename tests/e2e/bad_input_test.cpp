// The real program fed a player's damaged files: a Material folder missing,
// models, textures, the cloud and the sounds missing, empty, cut short or
// garbage, and Score.txt in every shape it can take. For each: whether the
// game ends or runs, the one message it shows (the box, found on the
// display, and the same lines on stderr), and Score.txt afterwards.
//
// Each case has an X server of its own, so the cases run side by side
// without sharing a keyboard focus, and a box found by its title is this
// case's box. Stand-ins for the external dialog programs SDL knows are put
// first on PATH: they claim success and show nothing, so a box is only found
// if SDL drew it itself.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/private_display.h"
#include "e2e/x_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Quillane Ver.1.0.1";
constexpr const char* kBoxTitle = "ERROR";
// Generous: several games and X servers share two busy cores. A hang is
// what these catch, not slowness.
constexpr milliseconds kStartTimeout{30000};
constexpr milliseconds kExitTimeout{15000};
constexpr int kParallelCases = 3;

void WriteText(const fs::path& file, const std::string& bytes) {
  fs::remove(file);  // a link into the shared Material is replaced, not written through
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Le32(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The first half of a file's bytes, in place of the file.
void CutInHalf(const fs::path& file) {
  const std::string bytes = ReadText(file);
  WriteText(file, bytes.substr(0, bytes.size() / 2));
}

const std::string kGarbage = "PK\x03\x04 these bytes were never a model, an image or a sound\n";

enum class Quit { Term, Int, Escape, Close };

// What Score.txt must look like afterwards; the text says what was wrong.
using ScoreCheck = std::function<std::string(const fs::path& score, const std::string& stderrText)>;

struct Case {
  std::string name;
  std::function<void(const fs::path& game)> prepare;
  bool runs;                      // false: ends with status 1
  bool box;                       // the message box comes up
  std::vector<std::string> says;  // each on stderr
  ScoreCheck score = nullptr;     // null: no Score.txt matters here
  Quit quit = Quit::Term;
  bool withMaterial = true;
};

std::optional<int32_t> FourByteValue(const fs::path& score) {
  std::error_code code;
  if (!fs::is_regular_file(score, code)) return std::nullopt;
  const std::string bytes = ReadText(score);
  if (bytes.size() != 4) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24);
}

// A run of a few frames goes past a stored best this low, so the best is
// saved when the program ends (or at a game over, with the same value).
ScoreCheck RaisedAbove(int32_t stored) {
  return [stored](const fs::path& score, const std::string&) -> std::string {
    std::optional<int32_t> value = FourByteValue(score);
    if (!value) return "Score.txt is not 4 bytes: " + std::to_string(ReadText(score).size());
    if (*value <= stored || *value > 5000)
      return "Score.txt holds " + std::to_string(*value) + ", not a best above " +
             std::to_string(stored) + " from a short run";
    return "";
  };
}

ScoreCheck Unchanged(const std::string& bytes) {
  return [bytes](const fs::path& score, const std::string&) -> std::string {
    return ReadText(score) == bytes ? "" : "Score.txt changed";
  };
}

// The start value 500 stands until a game over writes it; a run this short
// never goes past it, so the file is either as it was or holds a game over's save.
ScoreCheck UnchangedOrAGameOversSave(const std::string& bytes) {
  return [bytes](const fs::path& score, const std::string&) -> std::string {
    const std::string now = ReadText(score);
    if (now == bytes) return "";
    std::optional<int32_t> value = FourByteValue(score);
    return value && *value >= 500 ? "" : "Score.txt is neither as it was nor a save";
  };
}

ScoreCheck LeftAlone(const std::string& bytes, mode_t mode, const std::string& why) {
  return [=](const fs::path& score, const std::string& err) -> std::string {
    struct stat info {};
    if (::stat(score.c_str(), &info) != 0) return "Score.txt is gone";
    if ((info.st_mode & 07777) != mode) return "Score.txt's mode changed";
    if (ReadText(score) != bytes) return "Score.txt changed";
    if (err.find("was not saved") == std::string::npos || err.find(why) == std::string::npos)
      return "stderr does not say the best was not saved because " + why;
    return "";
  };
}

std::vector<Case> Cases() {
  const auto remove = [](std::string file) {
    return [file](const fs::path& game) { fs::remove(game / file); };
  };
  const auto garbage = [](std::string file) {
    return [file](const fs::path& game) { WriteText(game / file, kGarbage); };
  };
  const auto cut = [](std::string file) {
    return [file](const fs::path& game) { CutInHalf(game / file); };
  };
  const auto score = [](std::string bytes, mode_t mode = 0644) {
    return [bytes, mode](const fs::path& game) {
      WriteText(game / "Score.txt", bytes);
      fs::permissions(game / "Score.txt", static_cast<fs::perms>(mode));
    };
  };
  const std::string ends = "cannot be played without its models";
  const std::string starts = "starts without them";
  std::vector<Case> cases = {
      {"no Material folder", [](const fs::path&) {}, false, true, {"no Material folder in"}},
      {"a model missing", remove("Material/Snowman/Body.x"), false, true,
       {"quillane: Material/Snowman/Body.x: missing", ends}},
      {"a model empty", [](const fs::path& g) { WriteText(g / "Material/Snowman/Hand_R.x", ""); },
       false, true, {"quillane: Material/Snowman/Hand_R.x: ", ends}},
      {"a model cut short", cut("Material/Screen/Title1.x"), false, true,
       {"quillane: Material/Screen/Title1.x: ", ends}},
      {"a model of garbage", garbage("Material/Screen/GameOver.x"), false, true,
       {"quillane: Material/Screen/GameOver.x: ", ends}},
      {"a ground model missing", remove("Material/Stage/kusaari.x"), false, true,
       {"quillane: Material/Stage/kusaari.x: missing", ends}},
      {"a texture of garbage", garbage("Material/Texture/Stage/Ground_Grass_Top.png"), true, true,
       {"quillane: Material/Texture/Stage/Ground_Grass_Top.png: ", starts}},
      {"Cloud.bmp of garbage", garbage("Material/Texture/Stage/Cloud.bmp"), true, true,
       {"quillane: Material/Texture/Stage/Cloud.bmp: ", starts}},
  };
  for (const char* wav : {"BGM.wav", "Jump.wav", "Kanashii.wav"}) {
    const std::string file = std::string("Material/Sound/") + wav;
    cases.push_back({std::string(wav) + " of garbage", garbage(file), true, true,
                     {"quillane: " + file + ": not a readable WAV file", starts}});
    cases.push_back({std::string(wav) + " cut short", cut(file), true, true,
                     {"quillane: " + file + ": cut short", starts}});
  }
  const std::vector<Case> scores = {
      {"Score.txt of 0 bytes", score(""), true, false, {}, UnchangedOrAGameOversSave("")},
      {"Score.txt of 2 bytes", score("\x07\x01"), true, false, {},
       UnchangedOrAGameOversSave("\x07\x01")},
      {"Score.txt of 100 bytes", score(Le32(0) + std::string(96, 'x')), true, false, {},
       RaisedAbove(0)},
      {"Score.txt negative", score(Le32(-5)), true, false, {}, RaisedAbove(-5)},
      {"Score.txt 2147483647", score(Le32(2147483647)), true, false, {},
       Unchanged(Le32(2147483647))},
      {"Score.txt a folder",
       [](const fs::path& g) { fs::create_directory(g / "Score.txt"); }, true, false, {},
       [](const fs::path& s, const std::string&) -> std::string {
         return fs::is_directory(s) && fs::is_empty(s) ? "" : "the folder was touched";
       }},
      {"Score.txt read-only", score(Le32(0), 0444), true, false, {},
       LeftAlone(Le32(0), 0444, "the file is read-only")},
      {"a read-only working folder",
       [](const fs::path& g) {
         WriteText(g / "Score.txt", Le32(0));
         fs::permissions(g, static_cast<fs::perms>(0555));
       },
       true, false, {}, LeftAlone(Le32(0), 0644, "its folder is read-only")},
      {"quit by Escape", score(Le32(0)), true, false, {}, RaisedAbove(0), Quit::Escape},
      {"quit by closing the window", score(Le32(0)), true, false, {}, RaisedAbove(0), Quit::Close},
      {"quit by SIGTERM", score(Le32(0)), true, false, {}, RaisedAbove(0), Quit::Term},
      {"quit by SIGINT", score(Le32(0)), true, false, {}, RaisedAbove(0), Quit::Int},
  };
  cases.insert(cases.end(), scores.begin(), scores.end());
  cases[0].withMaterial = false;
  return cases;
}

// The built Material as real folders of links, so a case can replace any
// file without touching the original.
void LinkMaterial(const fs::path& to) {
  const fs::path from = QUILLANE_MATERIAL_DIR;
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

// Stand-ins for the dialog programs SDL would otherwise hand its box to.
void WriteFakeDialogPrograms(const fs::path& bin) {
  fs::create_directories(bin);
  for (const char* tool : {"zenity", "kdialog", "xmessage", "gxmessage"}) {
    WriteText(bin / tool, "#!/bin/sh\nexit 0\n");
    fs::permissions(bin / tool, fs::perms::owner_all);
  }
}

// A copy of the program with nothing beside it: the built one would find the
// build's own Material folder next to itself when the case's folder has none.
fs::path ProgramAlone() {
  static const fs::path copy = [] {
    std::string pattern = (fs::temp_directory_path() / "quillane-bad-input-bin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fs::path(QUILLANE_BINARY);
    const fs::path to = fs::path(pattern) / "quillane";
    fs::copy_file(QUILLANE_BINARY, to);
    return to;
  }();
  return copy;
}

class CaseRun {
 public:
  explicit CaseRun(const Case& c) : c_(c) {}

  // Every way the case went wrong, one a line; empty when it went right.
  std::string Run() {
    std::string pattern = (fs::temp_directory_path() / "quillane-bad-input-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return "no temporary folder";
    root_ = pattern;
    Play();
    Check();
    std::error_code code;
    fs::permissions(game_, fs::perms::owner_all, code);
    if (!errors_.empty()) errors_ += "stderr:\n" + ReadText(root_ / "stderr.txt");
    if (errors_.empty() || std::getenv("QUILLANE_BAD_INPUT_KEEP") == nullptr) fs::remove_all(root_, code);
    return errors_;
  }

 private:
  void Fail(const std::string& what) { errors_ += what + "\n"; }

  void Play() {
    game_ = root_ / "game";
    fs::create_directories(game_);
    WriteFakeDialogPrograms(root_ / "bin");
    if (c_.withMaterial) LinkMaterial(game_ / "Material");
    c_.prepare(game_);
    if (!display_.Start(root_)) return Fail("no X server");
    const std::string path = (root_ / "bin").string() + ":" + std::getenv("PATH");
    if (!program_.StartCommand({ProgramAlone().string()}, game_, root_ / "stderr.txt",
                    {"DISPLAY=" + display_.name(), "PATH=" + path}))
      return Fail("the program did not start");
    AwaitBoxAndWindow();
    if (c_.runs && window_) RunAndQuit();
    status_ = program_.WaitForExit(kExitTimeout);
  }

  // Dismisses the box when it comes (the box blocks the program), and
  // waits for the game's own window when the game is to run.
  void AwaitBoxAndWindow() {
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline && program_.Running()) {
      if (std::optional<unsigned long> box = FindWindow(display_.name(), kBoxTitle)) {
        boxFound_ = true;
        Key(display_.name(), *box, "key", "Return");
      } else if (!c_.runs || (c_.box && !boxFound_)) {
        // Still waiting for the box, or for the program to end.
      } else if ((window_ = FindWindow(display_.name(), kTitle))) {
        // The game rests while another window has the focus.
        Focus(display_.name(), *window_);
        return;
      }
      std::this_thread::sleep_for(milliseconds(100));
    }
  }

  // The bottom of the picture: ground, snowman and board stand still on the
  // title screen and scroll in a run. Empty if it could not be taken.
  std::string GroundBand() {
    const ToolResult r = RunTool({"env", "DISPLAY=" + display_.name(), "import", "-silent",
                                  "-window", std::to_string(*window_), "-crop", "640x180+0+300",
                                  "-depth", "8", "rgb:-"},
                                 milliseconds(5000));
    return r.finished && r.status == 0 ? r.output : "";
  }

  // The title screen: a drawn picture (not one colour) whose ground stands
  // still from one look to the next. Empty if it never came.
  std::string AwaitTitle() {
    const auto deadline = Clock::now() + kStartTimeout;
    std::string before = GroundBand();
    while (Clock::now() < deadline && program_.Running()) {
      std::this_thread::sleep_for(milliseconds(200));
      std::string now = GroundBand();
      const bool drawn = now.find_first_not_of(now.substr(0, 3)) != std::string::npos;
      if (drawn && now == before) return now;
      before = std::move(now);
    }
    return "";
  }

  // Whether the ground moved away from the title's.
  bool AwaitRun(const std::string& title) {
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline && program_.Running()) {
      const std::string now = GroundBand();
      if (!now.empty() && now != title) return true;
      std::this_thread::sleep_for(milliseconds(200));
    }
    return false;
  }

  // A run of a second or so, then the quit the case asks for. Enter is held
  // until the run shows; the game starts on its press and ignores it held.
  void RunAndQuit() {
    const std::string title = AwaitTitle();
    if (title.empty()) Fail("the title screen never settled");
    Key(display_.name(), *window_, "keydown", "Return");
    if (!AwaitRun(title)) Fail("no run started");
    Key(display_.name(), *window_, "keyup", "Return");
    // Frames come slowly while other cases draw too; a few are enough.
    std::this_thread::sleep_for(milliseconds(2000));
    if (std::getenv("QUILLANE_BAD_INPUT_KEEP") != nullptr)
      RunTool({"env", "DISPLAY=" + display_.name(), "import", "-window", "root",
               (root_ / "before-quit.png").string()},
              milliseconds(5000));
    if (FindWindow(display_.name(), kBoxTitle)) boxFound_ = true;  // a box nobody expected
    switch (c_.quit) {
      case Quit::Term:
        ::kill(program_.pid(), SIGTERM);
        break;
      case Quit::Int:
        ::kill(program_.pid(), SIGINT);
        break;
      case Quit::Escape:
        Key(display_.name(), *window_, "key", "Escape");
        break;
      case Quit::Close:
        RequestClose(display_.name(), *window_);
        break;
    }
  }

  void Check() {
    if (!status_) {
      Fail("the program did not end");
    } else if (*status_ != (c_.runs ? 0 : 1)) {
      Fail("exit status " + std::to_string(*status_));
    }
    if (c_.runs && !window_) Fail("the game's window never came up");
    if (boxFound_ != c_.box) Fail(c_.box ? "no message box was found" : "a message box came up");
    const std::string err = ReadText(root_ / "stderr.txt");
    for (const std::string& line : c_.says)
      if (err.find(line) == std::string::npos) Fail("stderr does not say: " + line);
    if (c_.says.empty() && err.find("cannot be read") != std::string::npos)
      Fail("a file was named though none is bad");
    if (c_.score) {
      const std::string wrong = c_.score(game_ / "Score.txt", err);
      if (!wrong.empty()) Fail(wrong);
    }
    if (fs::exists(game_ / "Score.txt.tmp")) Fail("a temporary file was left");
  }

  const Case& c_;
  fs::path root_, game_;
  PrivateDisplay display_;
  ChildProcess program_;
  std::optional<unsigned long> window_;
  bool boxFound_ = false;
  std::optional<int> status_;
  std::string errors_;
};

// On a loaded machine a fresh Xvfb now and then refuses the game's first
// connection, and once (under the sanitizers, four cases at a time) a box
// stayed up through 30 s of Return presses; neither says anything of the
// files, so such a case is run again. A fault in the game fails both runs.
std::string RunCase(const Case& c) {
  std::string result = CaseRun(c).Run();
  if (SaysNoDisplay(result) || result.rfind("the program did not end\n", 0) == 0)
    result = CaseRun(c).Run();
  return result;
}

TEST(BadInput, EveryCaseEndsOrRunsAsItShouldWithOneMessageAndScoreTxtRight) {
  for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  std::vector<Case> cases = Cases();
  // To look at one case: QUILLANE_BAD_INPUT_CASE=<part of its name>.
  if (const char* only = std::getenv("QUILLANE_BAD_INPUT_CASE"))
    std::erase_if(cases, [only](const Case& c) { return c.name.find(only) == std::string::npos; });
  const fs::path program = ProgramAlone();
  std::vector<std::string> results(cases.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < kParallelCases; ++i)
    workers.emplace_back([&] {
      for (size_t k = next++; k < cases.size(); k = next++) results[k] = RunCase(cases[k]);
    });
  for (std::thread& worker : workers) worker.join();
  std::error_code code;
  if (program != QUILLANE_BINARY) fs::remove_all(program.parent_path(), code);
  for (size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(results[k], "") << cases[k].name;
}

}  // namespace
