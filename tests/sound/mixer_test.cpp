// The buffers' playback rules and the conversion to 44100 Hz stereo, mixed
// offline: no device, the test plays the audio thread. Where the game cuts a
// sound off or moves it while it is heard, the samples through the fade are
// checked against the fade itself, and the samples after it exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_sound_buffer.h"
#include "wav_files.h"

namespace {

// The mixer's own output format, so a Ramp buffer plays one source frame per output frame, with
// nothing resampled.
constexpr PcmFormat kCd{44100, 2, 16};
// A signed copy, so expressions such as kRamp - 1 - k below can go under zero before std::max
// clamps them.
constexpr int kRamp = static_cast<int>(kRampFrames);

// Left sample k + 1, right -(k + 1): every output sample names the source
// frame it came from.
std::unique_ptr<MixedSoundBuffer> Ramp(int frames) {
  // Values start at 1, not 0, so the first frame is told apart from silence; a 1000-frame Ramp
  // holds values 1 to 1000.
  std::vector<int16_t> samples;
  for (int k = 0; k < frames; ++k) {
    samples.push_back(static_cast<int16_t>(k + 1));
    samples.push_back(static_cast<int16_t>(-(k + 1)));
  }
  return std::make_unique<MixedSoundBuffer>(kCd, Samples16(samples));
}

// Mono at any rate, so the mixer has to resample it and copy it to both output channels.
std::unique_ptr<MixedSoundBuffer> Mono16(uint32_t rate, const std::vector<int16_t>& samples) {
  return std::make_unique<MixedSoundBuffer>(PcmFormat{rate, 1, 16}, Samples16(samples));
}

class MixerTest : public ::testing::Test {
 protected:
  // The buffers stay owned here for the whole test, so the voice pointer handed to the mixer keeps
  // pointing at a live buffer; unique_ptr keeps each buffer in place when the vector grows.
  MixedSoundBuffer& Add(std::unique_ptr<MixedSoundBuffer> buffer) {
    buffers.push_back(std::move(buffer));
    EXPECT_TRUE(mixer.Add(&buffers.back()->MixerVoice()));
    return *buffers.back();
  }
  std::vector<int16_t> Mix(uint32_t frames) {
    // Filled with 12345 first, so any sample Mix left unwritten would show up instead of passing
    // as silence.
    std::vector<int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames);
    return out;
  }
  // Only the left channel is kept: for a Ramp buffer the right is just its negative.
  std::vector<int> Left(uint32_t frames) {
    const std::vector<int16_t> out = Mix(frames);
    std::vector<int> left;
    for (uint32_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
  }
  // Both ends are included: Range(1, 3) is {1, 2, 3}.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
  }
  static std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // `count` frames of a looping Ramp(frames) from the one holding `first`.
  static std::vector<int> Looped(int first, int count, int frames) {
    std::vector<int> values;
    // Wraps past the last frame back to value 1: Looped(99, 4, 100) is {99, 100, 1, 2}.
    for (int k = 0; k < count; ++k) values.push_back((first - 1 + k) % frames + 1);
    return values;
  }
  // What the frames come to through a fade out from full level, and through
  // a fade in from silence, frame by frame.
  static std::vector<double> FadingOut(const std::vector<int>& values) {
    std::vector<double> out;
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
      // The gain is already one step down on the first frame after the stop, (kRamp - 1) / kRamp,
      // and reaches 0 at frame kRamp - 1, staying there after.
      out.push_back(values[k] * std::max(0, kRamp - 1 - k) / double(kRamp));
    }
    return out;
  }
  static std::vector<double> FadingIn(const std::vector<int>& values) {
    std::vector<double> out;
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
      // The gain is 1 / kRamp on the first frame and full from frame kRamp - 1 on.
      out.push_back(values[k] * std::min(k + 1, kRamp) / double(kRamp));
    }
    return out;
  }
  static std::vector<double> Plus(std::vector<double> a, const std::vector<double>& b) {
    // at() throws if b is shorter, so a wrongly sized expectation fails loudly rather than reading
    // past the end.
    for (size_t i = 0; i < a.size(); ++i) a[i] += b.at(i);
    return a;
  }
  // A voice heard at full level, as one term of a Plus.
  static std::vector<double> AsIs(const std::vector<int>& values) {
    return {values.begin(), values.end()};
  }
  // Each heard sample within rounding of what was expected.
  static ::testing::AssertionResult Near(const std::vector<int>& heard,
                                         const std::vector<double>& expected) {
    if (heard.size() != expected.size())
      return ::testing::AssertionFailure() << "length " << heard.size();
    for (size_t i = 0; i < heard.size(); ++i) {
      // One unit of slack covers the rounding of faded samples to whole 16-bit values.
      if (std::abs(heard[i] - expected[i]) > 1) {
        return ::testing::AssertionFailure()
               << "frame " << i << " is " << heard[i] << ", expected " << expected[i];
      }
    }
    return ::testing::AssertionSuccess();
  }

  AudioMixer mixer;
  std::vector<std::unique_ptr<MixedSoundBuffer>> buffers;
};

TEST_F(MixerTest, NothingPlayingIsSilence) {
  Add(Ramp(10));
  // A buffer the mixer knows but that was never played adds nothing, and every sample, the 12345
  // fill included, comes out 0.
  EXPECT_EQ(Mix(1024), std::vector<int16_t>(2048, 0));
}

TEST_F(MixerTest, LoopingWrapsWithoutAGapAcrossCallbacks) {
  MixedSoundBuffer& sound = Add(Ramp(100));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  std::vector<int> heard;
  // 250 frames over three callbacks of 90, 90 and 70: the wraps at frames 100 and 200 both fall
  // inside a callback, and must not drop or repeat a frame.
  for (uint32_t frames : {90u, 90u, 70u}) heard = Concat(heard, Left(frames));
  EXPECT_EQ(heard, Concat(Concat(Range(1, 100), Range(1, 100)), Range(1, 50)));
}

TEST_F(MixerTest, StereoChannelsStayApart) {
  MixedSoundBuffer& sound = Add(Ramp(3));
  sound.Play(0, 0, 0);
  // Three frames, then one zero frame once the one-shot has ended.
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 0, 0}));
}

TEST_F(MixerTest, OneShotPlaysToItsEndThenStartsAgainFromZero) {
  MixedSoundBuffer& sound = Add(Ramp(100));
  sound.Play(0, 0, 0);
  // 100 frames of sound, then 50 of silence; the end stops the voice and puts it back to frame 0,
  // so the next Play starts from the top, with no fade in.
  EXPECT_EQ(Left(150), Concat(Range(1, 100), std::vector<int>(50, 0)));
  EXPECT_FALSE(sound.MixerVoice().state.playing);
  EXPECT_EQ(sound.MixerVoice().state.position, 0u);
  sound.Play(0, 0, 0);
  EXPECT_EQ(Left(3), Range(1, 3));
}

TEST_F(MixerTest, PlayWhilePlayingGoesOnAndTakesTheNewFlags) {
  MixedSoundBuffer& sound = Add(Ramp(100));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Left(30), Range(1, 30));
  sound.Play(0, 0, 0);  // now a one-shot: ends instead of wrapping
  // The change of flags takes effect without a break: frames 31 to 100 go on, then the one-shot
  // ends instead of wrapping, leaving 10 zeros.
  EXPECT_EQ(Left(80), Concat(Range(31, 100), std::vector<int>(10, 0)));
}

// The tail that fades the sound out runs on past the stop; the position
// stays where the stop found it, and Play goes on from there.
TEST_F(MixerTest, StopKeepsThePosition) {
  MixedSoundBuffer& sound = Add(Ramp(100));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  Left(30);
  sound.Stop();
  EXPECT_TRUE(Near(Left(kRamp), FadingOut(Looped(31, kRamp, 100))));
  EXPECT_EQ(Left(10), std::vector<int>(10, 0));
  // Frame() counts from 0, so 30 is the frame whose value is 31, the next one not yet heard.
  EXPECT_EQ(sound.MixerVoice().state.Frame(), 30u);
  sound.Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_TRUE(Near(Left(kRamp), FadingIn(Looped(31, kRamp, 100)))) << "picked up in mid-sound";
  EXPECT_EQ(Left(2), Looped(31 + kRamp, 2, 100));
}

TEST_F(MixerTest, SetCurrentPositionTakesBytes) {
  MixedSoundBuffer& sound = Add(Ramp(1000));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  Left(30);
  sound.SetCurrentPosition(0);
  // Both terms in one window: a seek while playing crossfades over kRamp frames, and afterwards
  // the top plays on exactly.
  EXPECT_TRUE(Near(Left(kRamp), Plus(FadingOut(Range(31, 30 + kRamp)), FadingIn(Range(1, kRamp)))))
      << "rewind while playing: the old place fades out as the top fades in";
  EXPECT_EQ(Left(2), Range(kRamp + 1, kRamp + 2));
  const struct {
    uint32_t bytes;
    int frame;
  } seeks[] = {{4 * 10, 10}, {4 * 20 + 3, 20} /* inside a frame: that frame's start */};
  for (const auto& seek : seeks) {
    sound.SetCurrentPosition(seek.bytes);
    Left(kRamp);
    EXPECT_EQ(Left(1), Range(seek.frame + kRamp + 1, seek.frame + kRamp + 1)) << seek.bytes;
  }
  sound.SetCurrentPosition(4 * 1000);  // past the end: refused, and nothing fades
  // Frame 1000 is one past the last of a 1000-frame buffer; since the seek is refused, the very
  // next frame is exact, with no crossfade to wait out.
  EXPECT_EQ(Left(1), Range(20 + kRamp + 2, 20 + kRamp + 2));
}

TEST_F(MixerTest, APositionInATrailingPartFrameIsRefused) {
  // 100 whole stereo frames and two stray bytes: the stray bytes are no frame
  // a loop could stand on.
  std::vector<int16_t> samples;
  for (int i = 1; i <= 100; ++i) samples.insert(samples.end(), {int16_t(i), int16_t(i)});
  Bytes bytes = Samples16(samples);
  // 402 bytes: byte 401 lies in the two stray bytes, past the 100th whole frame.
  bytes.insert(bytes.end(), {7, 7});
  MixedSoundBuffer& sound = Add(std::make_unique<MixedSoundBuffer>(kCd, bytes));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  Left(10);
  sound.SetCurrentPosition(4 * 100 + 1);
  EXPECT_EQ(Left(2), Range(11, 12)) << "the old position is kept and the loop plays on";
}

TEST_F(MixerTest, GameOverSequenceStopsOneAndStartsTheOtherFromItsTop) {
  MixedSoundBuffer& music = Add(Ramp(100));
  // A constant 1000 over 50 frames, so its level through a fade is plain to read.
  MixedSoundBuffer& sad = Add(Mono16(44100, std::vector<int16_t>(50, 1000)));
  music.Play(0, 0, DSBPLAY_LOOPING);
  sad.Play(0, 0, DSBPLAY_LOOPING);
  Left(17);
  sad.Stop();  // as Enter on the last game-over screen left it: in mid-sound
  // By now the sad fade is over and the music has played 17 + kRamp + 23 frames, which is where
  // musicAt comes from.
  Left(kRamp + 23);
  const int musicAt = 40 + kRamp;
  for (int twice = 0; twice < 2; ++twice) {  // a run can end both ways in one frame
    music.Stop();
    music.SetCurrentPosition(0);
    sad.SetCurrentPosition(0);
    sad.Play(0, 0, DSBPLAY_LOOPING);
  }
  // The second pass leaves only one fade: stopping stopped music or rewinding it again does not
  // start a new tail.
  EXPECT_TRUE(Near(Left(kRamp), Plus(AsIs(std::vector<int>(kRamp, 1000)),
                                     FadingOut(Looped(musicAt + 1, kRamp, 100)))))
      << "the sad sound from its top at once, over the music fading out";
  EXPECT_EQ(Left(2), std::vector<int>(2, 1000));
  // kRamp + 2 frames of a 50-frame loop started at frame 0.
  EXPECT_EQ(sad.MixerVoice().state.Frame(), (kRamp + 2u) % 50);
  EXPECT_EQ(music.MixerVoice().state.position, 0u) << "the fading tail leaves the rewind alone";
  sad.Stop();
  music.Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_TRUE(Near(Left(kRamp),
                   Plus(AsIs(Looped(1, kRamp, 100)), FadingOut(std::vector<int>(kRamp, 1000)))))
      << "the music from its top at once, over the sad sound fading out";
  EXPECT_EQ(Left(2), Looped(kRamp + 1, 2, 100));
}

// The audio thread mixes while the game thread calls; whatever interleaving
// happened, the last requests decide the state.
TEST_F(MixerTest, RequestsFromAnotherThreadWhileMixing) {
  MixedSoundBuffer& sound = Add(Ramp(300));
  // mixes counts the audio thread's finished Mix calls.
  std::atomic<bool> done{false};
  std::atomic<int> mixes{0};
  std::thread audio([&] {
    int16_t out[2 * 256];
    for (; !done; ++mixes) mixer.Mix(out, 256);
  });
  // At least 20000 requests, and on until the audio thread has mixed 200 times, so the two threads
  // surely overlap.
  for (uint32_t i = 0; i < 20000 || mixes < 200; ++i) {
    switch (i % 5) {
      case 0: sound.Play(0, 0, i % 2 ? DSBPLAY_LOOPING : 0); break;
      // 1200 bytes is the 300-frame buffer, so every seek lands on a frame boundary inside it.
      case 1: sound.SetCurrentPosition((i * 4) % 1200); break;
      case 2: sound.SetVolume(-static_cast<int32_t>(i % 3000)); break;
      case 3: sound.Stop(); break;
      default: sound.Play(0, 0, DSBPLAY_LOOPING); break;
    }
  }
  done = true;
  audio.join();
  // A known state after the race: stopped, at frame 7, full volume, one-shot.
  sound.Stop();
  sound.SetCurrentPosition(4 * 7);
  sound.SetVolume(0);
  sound.Play(0, 0, 0);
  Left(kRamp);  // whatever was heard fades out as frame 7 fades in
  // Frame index 7 + kRamp holds value 8 + kRamp.
  EXPECT_EQ(Left(2), Range(8 + kRamp, 9 + kRamp));
}

TEST(Gain, HundredthsOfADecibel) {
  const struct {
    int32_t volume;
    float gain;
  } cases[] = {{0, 1.0f},     {-100, 0.8913f}, {-600, 0.5012f}, {-2000, 0.1f},
               {-10000, 0.0f}, {-20000, 0.0f},  {500, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(GainFromHundredthsOfDb(c.volume), c.gain, 1e-4f) << c.volume;
  }
}

TEST_F(MixerTest, VolumeScalesTheSamples) {
  MixedSoundBuffer& sound = Add(Mono16(44100, std::vector<int16_t>(100, 20000)));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  sound.SetVolume(-100);
  // 20000 * 0.8913 = 17825.4, rounded down; each change of volume is heard on the very next frame,
  // with no ramp.
  EXPECT_EQ(Left(1)[0], 17825);  // 20000 * 10^(-100/2000)
  sound.SetVolume(-10000);
  EXPECT_EQ(Left(1)[0], 0);
  sound.SetVolume(0);
  EXPECT_EQ(Left(1)[0], 20000);
}

TEST_F(MixerTest, VoicesAddUpAndClipInsteadOfWrapping) {
  Add(Mono16(44100, {10000, 30000, -30000}));
  Add(Mono16(44100, {2000, 30000, -30000}));
  for (auto& buffer : buffers) buffer->Play(0, 0, 0);
  // Mixed as floats, then clamped: 30000 + 30000 becomes 32767 and -60000 becomes -32768 rather
  // than wrapping around.
  EXPECT_EQ(Left(3), (std::vector<int>{12000, 32767, -32768}));
}

TEST_F(MixerTest, HalfRateInterpolatesLinearly) {
  MixedSoundBuffer& sound = Add(Mono16(22050, {0, 1000, 2000, 3000}));
  sound.Play(0, 0, 0);
  // Each 22050 Hz frame covers two output frames, the second halfway to the next source frame; the
  // last frame has no next one, so 3000 is held, and after 8 output frames the one-shot has ended.
  EXPECT_EQ(Left(8), (std::vector<int>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
  EXPECT_FALSE(sound.MixerVoice().state.playing);
}

TEST_F(MixerTest, LoopSeamInterpolatesTowardTheFirstFrame) {
  MixedSoundBuffer& sound = Add(Mono16(22050, {1000, 2000, 3000, 4000}));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  // On a loop the last frame leads into the first: halfway from 4000 to 1000 is 2500.
  EXPECT_EQ(Left(10),
            (std::vector<int>{1000, 1500, 2000, 2500, 3000, 3500, 4000, 2500, 1000, 1500}));
}

TEST_F(MixerTest, AnEmptySoundPlaysNothingAndDoesNotHang) {
  MixedSoundBuffer& looped = Add(std::make_unique<MixedSoundBuffer>(kCd, Bytes{}));
  // Two bytes are half of a 4-byte stereo frame, so this sound holds no whole frame.
  MixedSoundBuffer& once = Add(std::make_unique<MixedSoundBuffer>(kCd, Bytes{1, 0}));  // half a frame
  looped.Play(0, 0, DSBPLAY_LOOPING);
  once.Play(0, 0, 0);
  EXPECT_EQ(Mix(16), std::vector<int16_t>(32, 0));
  EXPECT_FALSE(once.MixerVoice().state.playing);
}

TEST(MixVoice, AddsOntoWhatIsThereAndAdvancesOnlyItsOwnState) {
  const Bytes bytes = Samples16({100, 200, 300});
  const SoundData data{PcmFormat{44100, 1, 16}, bytes.data(), static_cast<uint32_t>(bytes.size())};
  // A position of 1 << 32 starts the voice at frame 1, the sample 200, so the frame count sits
  // above the low 32 bits.
  VoiceState state{true, false, uint64_t{1} << 32, 1.0f};
  float mix[6] = {0.5f, 0.25f, 0, 0, 0, 0};
  MixVoice(data, state, mix, 3);
  // Samples scale by 1 / 32768 and are added onto what the buffer held; a mono sample goes to both
  // channels.
  EXPECT_FLOAT_EQ(mix[0], 0.5f + 200 / 32768.0f);
  EXPECT_FLOAT_EQ(mix[1], 0.25f + 200 / 32768.0f);
  EXPECT_FLOAT_EQ(mix[2], 300 / 32768.0f);
  // Output frame 2 is past the one-shot's last frame, so it gets nothing added, and the voice
  // stops and goes back to position 0.
  EXPECT_EQ(mix[4], 0.0f);
  EXPECT_FALSE(state.playing);
  EXPECT_EQ(state.position, 0u);
}

// A tone in the buffer's own format comes out at its own pitch.
struct ToneCase {
  uint32_t rate;
  uint16_t channels;
  uint16_t bits;
};

void PrintTo(const ToneCase& c, std::ostream* out) {
  *out << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits";
}

class TonePitch : public ::testing::TestWithParam<ToneCase> {};

Bytes Tone(const ToneCase& c, double frequency, int frames) {
  Bytes out;
  for (int k = 0; k < frames; ++k) {
    // Half of full scale; 8-bit samples are unsigned around 128, 16-bit ones signed.
    const double value = 0.5 * std::sin(2 * std::numbers::pi * frequency * k / c.rate);
    for (int ch = 0; ch < c.channels; ++ch) {
      if (c.bits == 8) {
        out.push_back(static_cast<uint8_t>(std::lround(128 + 127 * value)));
      } else {
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * value))));
      }
    }
  }
  return out;
}

// Frequency from the upward zero crossings, each placed between its two
// samples.
double MeasureFrequency(const std::vector<int16_t>& interleaved, int channel) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < interleaved.size() / 2; ++i) {
    const double a = interleaved[2 * (i - 1) + channel], b = interleaved[2 * i + channel];
    if (!(a < 0 && b >= 0)) continue;
    // The crossing is interpolated between the two samples: a = -100, b = 300 puts it a quarter of
    // the way past sample i - 1.
    const double at = static_cast<double>(i - 1) + a / (a - b);
    if (first < 0) first = at;
    last = at;
    ++crossings;
  }
  // crossings - 1 whole periods span last - first output frames at 44100 Hz; fewer than two
  // crossings give 0.
  return crossings < 2 ? 0 : (crossings - 1) * 44100.0 / (last - first);
}

TEST_P(TonePitch, PlaysAtItsOwnPitchOnBothChannels) {
  const ToneCase c = GetParam();
  constexpr double kFrequency = 441.0;
  MixedSoundBuffer sound(PcmFormat{c.rate, c.channels, c.bits},
                         Tone(c, kFrequency, static_cast<int>(c.rate)));
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Add(&sound.MixerVoice()));
  sound.Play(0, 0, DSBPLAY_LOOPING);
  std::vector<int16_t> out(2 * 44100);
  mixer.Mix(out.data(), 44100);
  EXPECT_NEAR(MeasureFrequency(out, 0), kFrequency, 0.5);
  EXPECT_NEAR(MeasureFrequency(out, 1), kFrequency, 0.5);
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // An 8-bit tone peaks at 63.5 / 128 of full scale, about 16256, which the 300 of slack covers.
  EXPECT_NEAR(peak, 16384, 300) << "half full scale in, half full scale out";
}

INSTANTIATE_TEST_SUITE_P(Formats, TonePitch,
                         ::testing::Values(ToneCase{22050, 1, 8}, ToneCase{22050, 2, 16},
                                           ToneCase{8000, 1, 16}, ToneCase{48000, 2, 8},
                                           ToneCase{44100, 1, 16}, ToneCase{11025, 2, 8}),
                         [](const auto& info) {
                           const ToneCase& c = info.param;
                           // Test names may hold only letters, digits and underscores, so this
                           // gives for example 22050Hz_1ch_8bit.
                           return std::to_string(c.rate) + "Hz_" + std::to_string(c.channels) +
                                  "ch_" + std::to_string(c.bits) + "bit";
                         });

}  // namespace
