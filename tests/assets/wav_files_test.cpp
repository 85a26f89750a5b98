// The three sounds as the game's reader takes them (RIFF "WAVE", a PCM
// "fmt " chunk, a "data" chunk), loud enough but never clipping, and the two
// looping ones free of a click where they wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "generated_material.h"

namespace {

struct Wav {
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved
  double Seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
};

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// Walks the chunks the way the game's reader does; an empty result (rate 0)
// when the file is not a RIFF WAVE with "fmt " and "data".
Wav ReadWav(const std::string& path) {
  std::ifstream file(GameRoot() / path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), {});
  Wav w;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return w;
  bool sawFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) return {};
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      w.format = static_cast<uint16_t>(Le(b, body, 2));
      w.channels = static_cast<uint16_t>(Le(b, body + 2, 2));
      w.rate = Le(b, body + 4, 4);
      w.blockAlign = static_cast<uint16_t>(Le(b, body + 12, 2));
      w.bits = static_cast<uint16_t>(Le(b, body + 14, 2));
      sawFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), &b[body], w.samples.size() * 2);
    }
    at = body + size + (size & 1);
  }
  if (!sawFormat) return {};
  return w;
}

int Peak(const Wav& w) {
  int peak = 0;
  for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

double Rms(const Wav& w) {
  double sum = 0;
  for (int16_t s : w.samples) sum += double(s) * s;
  return std::sqrt(sum / double(std::max<size_t>(w.samples.size(), 1)));
}

// -1 dBFS on a 16-bit scale.
const int kMinusOneDb = static_cast<int>(32768 * std::pow(10.0, -1.0 / 20));

struct Sound {
  const char* path;
  double minSeconds, maxSeconds;
  bool loops;
};

void PrintTo(const Sound& s, std::ostream* os) { *os << s.path; }

class SoundFile : public testing::TestWithParam<Sound> {};

TEST_P(SoundFile, IsSixteenBitPcmAt44100WithItsLength) {
  const Sound& s = GetParam();
  const Wav w = ReadWav(s.path);
  ASSERT_GT(w.rate, 0u) << "not a RIFF WAVE file with fmt and data";
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_TRUE(w.channels == 1 || w.channels == 2);
  EXPECT_EQ(w.blockAlign, w.channels * 2);
  EXPECT_GE(w.Seconds(), s.minSeconds);
  EXPECT_LE(w.Seconds(), s.maxSeconds);
}

TEST_P(SoundFile, PeaksBelowMinusOneDbFsButIsNotQuiet) {
  const Wav w = ReadWav(GetParam().path);
  ASSERT_FALSE(w.samples.empty());
  EXPECT_LT(Peak(w), kMinusOneDb);
  EXPECT_GT(Rms(w), 32768 * 0.1) << "quieter than -20 dBFS on average";
}

// Looping sounds: the step from the last sample back to the first is no
// larger than the steps inside the sound. One-shots start and end in silence.
TEST_P(SoundFile, HasNoClickAtItsEnds) {
  const Sound& s = GetParam();
  const Wav w = ReadWav(s.path);
  ASSERT_GT(w.samples.size(), 2u * w.channels);
  const size_t c = w.channels;
  for (size_t ch = 0; ch < c; ++ch) {
    const int first = w.samples[ch], last = w.samples[w.samples.size() - c + ch];
    if (!s.loops) {
      EXPECT_LT(std::abs(first), 100);
      EXPECT_LT(std::abs(last), 100);
      continue;
    }
    int largest = 0;
    for (size_t i = ch + c; i < w.samples.size(); i += c) {
      largest = std::max(largest, std::abs(w.samples[i] - w.samples[i - c]));
    }
    EXPECT_LE(std::abs(first - last), largest) << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeSounds, SoundFile,
                         testing::Values(Sound{"Material/Sound/BGM.wav", 20, 120, true},
                                         Sound{"Material/Sound/Jump.wav", 0.05, 0.6, false},
                                         Sound{"Material/Sound/Kanashii.wav", 3, 20, true}),
                         [](const testing::TestParamInfo<Sound>& info) {
                           return std::filesystem::path(info.param.path).stem().string();
                         });

// The game plays the music 1 dB down and the effects at full volume; the
// music must sit level with them, neither drowning the jump nor lost under it.
TEST(SoundLevels, MusicIsAboutAsLoudAsTheEffects) {
  const double music = Rms(ReadWav("Material/Sound/BGM.wav")) * std::pow(10.0, -1.0 / 20);
  for (const char* effect : {"Material/Sound/Jump.wav", "Material/Sound/Kanashii.wav"}) {
    const double ratioDb = 20 * std::log10(music / Rms(ReadWav(effect)));
    EXPECT_LT(std::abs(ratioDb), 6.0) << effect << ": music is " << ratioDb << " dB against it";
  }
}

}  // namespace
