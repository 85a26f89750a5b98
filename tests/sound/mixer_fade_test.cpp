// Cutting a sound off or moving it while it is heard must not click. The
// sounds here are slow, loud sines, and every cut comes where one is at its
// crest or trough; the test then looks at the largest step from one output
// sample to the next over the whole mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_sound_buffer.h"
#include "wav_files.h"

namespace {

constexpr double kAmplitude = 0.9;  // of full scale
// Whole periods, so both loop without a seam, and both start at silence, as
// the game's own sounds do: a start from the top is not faded.
constexpr int kMusicPeriod = 1470;  // 30 Hz
constexpr int kSadPeriod = 1200;    // 36.75 Hz
constexpr int kMusicCrest = 368, kMusicTrough = 1103;
constexpr int kSadCrest = 300;

double SineAt(int period, int frame) { return std::sin(2 * std::numbers::pi * frame / period); }

Bytes Sine(int period) {
  std::vector<int16_t> samples;
  for (int k = 0; k < 3 * period; ++k) {
    samples.push_back(static_cast<int16_t>(std::lround(kAmplitude * 32767 * SineAt(period, k))));
  }
  return Samples16(samples);
}

// How far a sine of this period moves between two frames at most.
double SineStep(int period) { return kAmplitude * 32768 * 2 * std::numbers::pi / period; }

// Each voice moves by its own step, and a fade (in or out) moves a voice by
// at most its amplitude over kRampFrames more, about 134. At most two voices
// sound together, both fading: 126 + 154 + 2 * 134, plus 1 for rounding,
// about 550. Cut without a fade, the tone would jump by its whole crest,
// 29491, or twice that from a trough to a crest.
double StepBound() {
  const double fade = kAmplitude * 32768 / kRampFrames;
  return SineStep(kMusicPeriod) + SineStep(kSadPeriod) + 2 * fade + 1;
}

struct Buffers {
  MixedSoundBuffer music{PcmFormat{44100, 1, 16}, Sine(kMusicPeriod)};
  MixedSoundBuffer sad{PcmFormat{44100, 1, 16}, Sine(kSadPeriod)};
};

// Mix `frames` (in one callback, or several of `callback` frames), then act.
struct Step {
  int frames;
  void (*act)(Buffers&);
  int callback = 1024;
};

struct Cut {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Cut& c, std::ostream* out) { *out << c.name; }

void PlayMusic(Buffers& b) { b.music.Play(0, 0, DSBPLAY_LOOPING); }
void StopMusic(Buffers& b) { b.music.Stop(); }
// The game's own sequences.
void GameOver(Buffers& b) {
  b.music.Stop();
  b.music.SetCurrentPosition(0);
  b.sad.SetCurrentPosition(0);
  b.sad.Play(0, 0, DSBPLAY_LOOPING);
}
void EnterOnGameOver(Buffers& b) {
  b.sad.Stop();
  b.music.Play(0, 0, DSBPLAY_LOOPING);
}

class ClickFree : public ::testing::TestWithParam<Cut> {};

TEST_P(ClickFree, TheLargestStepStaysWithinWhatTheSoundsAndAFadeMove) {
  ASSERT_GT(SineAt(kMusicPeriod, kMusicCrest), 0.999);
  ASSERT_LT(SineAt(kMusicPeriod, kMusicTrough), -0.999);
  ASSERT_GT(SineAt(kSadPeriod, kSadCrest), 0.999);
  Buffers buffers;
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Add(&buffers.music.MixerVoice()));
  ASSERT_TRUE(mixer.Add(&buffers.sad.MixerVoice()));
  std::vector<int16_t> out;
  const auto mix = [&](int frames, int callback) {
    for (int done = 0; done < frames; done += callback) {
      const int now = std::min(callback, frames - done);
      std::vector<int16_t> chunk(2 * static_cast<size_t>(now));
      mixer.Mix(chunk.data(), static_cast<uint32_t>(now));
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
  };
  for (const Step& step : GetParam().steps) {
    mix(step.frames, step.callback);
    step.act(buffers);
  }
  mix(4 * kRampFrames, 1024);
  int largest = 0;
  size_t where = 0;
  for (size_t i = 2; i < out.size(); i += 2) {
    const int step = std::abs(out[i] - out[i - 2]);
    if (step > largest) largest = step, where = i / 2;
  }
  EXPECT_LT(largest, StepBound()) << "at output frame " << where;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ClickFree,
    ::testing::Values(
        Cut{"StopAtACrest", {{0, PlayMusic}, {kMusicCrest, StopMusic}}},
        Cut{"RewindToTheTopFromACrest",
            {{0, PlayMusic}, {kMusicCrest, [](Buffers& b) { b.music.SetCurrentPosition(0); }}}},
        Cut{"JumpFromATroughToACrest",
            {{0, PlayMusic},
             {kMusicTrough, [](Buffers& b) { b.music.SetCurrentPosition(2 * kMusicCrest); }}}},
        Cut{"PlayAgainWhereItStoppedAtACrest",
            {{0, PlayMusic}, {kMusicCrest, StopMusic}, {1000, PlayMusic}}},
        Cut{"StopHalfWayThroughTheFadeIn",
            {{0, PlayMusic},
             {kMusicCrest, StopMusic},
             {1000, PlayMusic},
             {kRampFrames / 2, StopMusic, 10}}},
        Cut{"GameOverThenEnterThenGameOverAgain",
            {{0, PlayMusic},
             {kMusicCrest, GameOver},
             {kSadCrest, EnterOnGameOver},  // the sad sound stops in mid-sound
             {kMusicCrest, GameOver}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
