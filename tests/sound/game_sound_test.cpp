// The game's sound calls, heard: the game library is driven through a title
// screen, a jump, a game over and a restart while SDL's disk driver records
// what the mixer sends to the device. Each test sound encodes its own frame
// number in its samples, so the recording says which frame of which sound
// played when. A sound the game stops goes on for a few milliseconds in the
// mixer's fade; those frames are checked at the gain the fade gives them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "game/update_game.h"
#include "platform/audio_mixer.h"
#include "sound/sound_buffers.h"
#include "support/ground_block.h"
#include "wav_files.h"

namespace {

// Music on the left: frame k is kMusicBase + k. Jump and sad sound on the
// right: jump frame k is -(k + 1), sad frame k is kSadBase + k. Silence is
// 0. The bases keep the quietest frame of a fade out (1 / kRampFrames of
// full level) from rounding to silence.
constexpr int kMusicFrames = 8820;  // 0.2 s
constexpr int kJumpFrames = 2205;   // 0.05 s
constexpr int kSadFrames = 8820;
constexpr int kMusicBase = 1000;
constexpr int kSadBase = 10000;

Bytes StereoSound(int frames, int (*left)(int), int (*right)(int)) {
  std::vector<int16_t> samples;
  for (int k = 0; k < frames; ++k) {
    samples.push_back(static_cast<int16_t>(left(k)));
    samples.push_back(static_cast<int16_t>(right(k)));
  }
  return PcmWav(2, 44100, 16, Samples16(samples));
}

struct Keys {
  static inline bool enter = false;
  static inline bool space = false;
  static bool IsDown(GameKey key) { return key == GameKey::Enter ? enter : space; }
};

// A stretch of one channel where it is not silent.
struct Stretch {
  size_t start, end;  // output frames, end exclusive
  std::vector<int> values;
};

std::vector<Stretch> Stretches(const std::vector<int16_t>& interleaved, int channel) {
  std::vector<Stretch> runs;
  const size_t frames = interleaved.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    const int value = interleaved[2 * i + channel];
    if (value == 0) continue;
    if (runs.empty() || runs.back().end != i) runs.push_back(Stretch{i, i, {}});
    runs.back().values.push_back(value);
    runs.back().end = i + 1;
  }
  return runs;
}

enum class Ending { Cut, FadesOut };

// Whether a run plays a looping sound from its first frame on without a
// skipped or repeated frame; `first` is the first frame's value. A run the
// game stopped ends in the fade: kRampFrames - 1 more frames in order, each
// scaled down one step further, the next one silent.
::testing::AssertionResult PlaysFromTheTopInOrder(const Stretch& run, int first, int frames,
                                                  Ending ending) {
  const size_t fade = ending == Ending::FadesOut ? kRampFrames - 1 : 0;
  if (run.values.size() <= fade) return ::testing::AssertionFailure() << "shorter than its fade";
  for (size_t i = 0; i < run.values.size(); ++i) {
    const int expected = first + static_cast<int>(i % frames);
    const size_t left = run.values.size() - i;
    const double gain = left > fade ? 1.0 : static_cast<double>(left) / kRampFrames;
    const double tolerance = left > fade ? 0 : 1;  // a faded frame is rounded
    if (std::abs(run.values[i] - expected * gain) > tolerance) {
      return ::testing::AssertionFailure()
             << "output frame " << run.start + i << " holds " << run.values[i] << ", expected "
             << expected << " at gain " << gain;
    }
  }
  return ::testing::AssertionSuccess();
}

class GameSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(files.Path(""));  // Score.txt goes here
    capture = files.Path("capture.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");  // paced like a real card
    block = MakeGroundBlock();
    for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = &block;
    isKeyDown = Keys::IsDown;
  }
  void TearDown() override {
    ReleaseSound();
    for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = nullptr;
    std::filesystem::current_path(previousDir);
  }

  uintmax_t CapturedFrames() const {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(capture, error);
    return error ? 0 : bytes / 4;
  }

  // Lets the device play on until it has written `seconds` more of sound.
  void Listen(double seconds) {
    const uintmax_t target = CapturedFrames() + static_cast<uintmax_t>(seconds * 44100);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CapturedFrames() < target) {
      ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the device stopped writing";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  static int Frames(int count) {
    int result = 1;
    for (int i = 0; i < count; ++i) result = UpdateGame();
    return result;
  }

  std::vector<int16_t> Recording() const {
    std::ifstream in(capture, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                        static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return samples;
  }

  ScratchFiles files;
  std::filesystem::path previousDir;
  std::string capture;
  CollisionMesh block;
};

TEST_F(GameSoundTest, TitleJumpGameOverAndRestart) {
  const std::string music =
      files.Write("BGM.wav", StereoSound(kMusicFrames, [](int k) { return kMusicBase + k; },
                                         [](int) { return 0; }));
  const std::string jump = files.Write(
      "Jump.wav", StereoSound(kJumpFrames, [](int) { return 0; }, [](int k) { return -(k + 1); }));
  const std::string sad = files.Write(
      "Kanashii.wav",
      StereoSound(kSadFrames, [](int) { return 0; }, [](int k) { return kSadBase + k; }));

  InitSound();
  LoadSound(bgmSound, music.c_str());
  LoadSound(jumpSound, jump.c_str());
  LoadSound(sadSound, sad.c_str());
  ResetGame();
  Frames(60);  // the snowman lands on the start course
  ASSERT_EQ(gameWorld.airborne, 0);
  Listen(0.3);

  Keys::space = true;
  Frames(1);
  Keys::space = false;
  Frames(60);
  Listen(0.3);

  Keys::enter = true;
  Frames(1);
  Keys::enter = false;
  ASSERT_EQ(gameWorld.gameState, Running);
  for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = nullptr;  // nothing to land on
  for (int i = 0; i < 1000 && gameWorld.gameState == Running; ++i) Frames(1);
  ASSERT_EQ(gameWorld.gameState, GameOver);
  Listen(0.5);

  Keys::enter = true;
  EXPECT_EQ(Frames(1), 0);
  Keys::enter = false;
  Listen(0.3);
  ReleaseSound();  // closes the recording

  const std::vector<int16_t> recording = Recording();
  const std::vector<Stretch> musicRuns = Stretches(recording, 0);
  const std::vector<Stretch> rightRuns = Stretches(recording, 1);
  ASSERT_EQ(musicRuns.size(), 2u) << "music on the title screen and after the restart";
  ASSERT_EQ(rightRuns.size(), 2u) << "one jump, then the sad sound";
  const Stretch& title = musicRuns[0];
  const Stretch& again = musicRuns[1];
  const Stretch& jumpRun = rightRuns[0];
  const Stretch& sadRun = rightRuns[1];

  EXPECT_GT(title.values.size(), size_t{kMusicFrames}) << "the music loops";
  EXPECT_TRUE(PlaysFromTheTopInOrder(title, kMusicBase, kMusicFrames, Ending::FadesOut));
  EXPECT_TRUE(PlaysFromTheTopInOrder(again, kMusicBase, kMusicFrames, Ending::Cut))
      << "restart from the beginning, and no fade in at the top";

  EXPECT_EQ(jumpRun.values.size(), size_t{kJumpFrames}) << "the jump plays once, whole";
  for (size_t i = 0; i < jumpRun.values.size(); ++i) {
    ASSERT_EQ(jumpRun.values[i], -static_cast<int>(i + 1));
  }
  EXPECT_GT(jumpRun.start, title.start);
  EXPECT_LT(jumpRun.end, title.end) << "over the music";

  EXPECT_GT(sadRun.values.size(), size_t{kSadFrames}) << "the sad sound loops";
  EXPECT_TRUE(PlaysFromTheTopInOrder(sadRun, kSadBase, kSadFrames, Ending::FadesOut));
  // The sounds change over within one callback of the frame that asked.
  EXPECT_NEAR(static_cast<double>(sadRun.start), static_cast<double>(title.end), 1024);
  EXPECT_NEAR(static_cast<double>(again.start), static_cast<double>(sadRun.end), 1024);
}

}  // namespace
