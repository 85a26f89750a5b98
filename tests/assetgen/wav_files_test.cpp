// The three sounds as the game's reader takes them (RIFF "WAVE", a PCM
// "fmt " chunk, a "data" chunk), loud enough but never clipping, starting
// from silence (the game starts each from its top without a fade), the two
// looping ones free of a click where they wrap, and the music long and
// level from one section to the next. The music marks its sections with
// WAV cue points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

struct CuePoint {
  uint32_t id = 0;
  uint32_t frame = 0;
  std::string label;
};

struct Wav {
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved
  std::vector<CuePoint> cues;    // in the order of the "cue " chunk
  double Seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
};

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// The "cue " chunk's points, each with the sample frame it marks.
void ReadCues(const std::vector<unsigned char>& b, size_t body, uint32_t size, Wav* w) {
  const uint32_t count = size >= 4 ? Le(b, body, 4) : 0;
  for (uint32_t i = 0; i < count && 4 + 24 * (i + 1) <= size; ++i) {
    const size_t point = body + 4 + 24 * size_t{i};
    w->cues.push_back({Le(b, point, 4), Le(b, point + 20, 4), ""});
  }
}

// A "LIST" "adtl" chunk's "labl" chunks, matched to the cues by number.
void ReadLabels(const std::vector<unsigned char>& b, size_t body, uint32_t size, Wav* w) {
  if (size < 4 || std::memcmp(&b[body], "adtl", 4) != 0) return;
  for (size_t at = body + 4; at + 12 <= body + size;) {
    const uint32_t length = Le(b, at + 4, 4);
    if (std::memcmp(&b[at], "labl", 4) == 0 && length > 4) {
      const uint32_t id = Le(b, at + 8, 4);
      const char* text = reinterpret_cast<const char*>(&b[at + 12]);
      for (CuePoint& cue : w->cues) {
        if (cue.id == id) cue.label.assign(text, strnlen(text, length - 4));
      }
    }
    at += 8 + length + (length & 1);
  }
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
    } else if (std::memcmp(&b[at], "cue ", 4) == 0) {
      ReadCues(b, body, size, &w);
    } else if (std::memcmp(&b[at], "LIST", 4) == 0) {
      ReadLabels(b, body, size, &w);
    }
    at = body + size + (size & 1);
  }
  if (!sawFormat) return {};
  return w;
}

using Samples = std::span<const int16_t>;

int Peak(Samples samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

double Rms(Samples samples) {
  double sum = 0;
  for (int16_t s : samples) sum += double(s) * s;
  return std::sqrt(sum / double(std::max<size_t>(samples.size(), 1)));
}

double Db(double level) { return 20 * std::log10(level / 32768); }

// The largest step from one sample of a channel to the next in [from, to).
int LargestStep(const Wav& w, size_t channel, size_t from, size_t to) {
  const size_t c = w.channels;
  int largest = 0;
  for (size_t frame = std::max<size_t>(from, 1); frame < to; ++frame) {
    largest = std::max(
        largest, std::abs(w.samples[frame * c + channel] - w.samples[(frame - 1) * c + channel]));
  }
  return largest;
}

// The power-weighted mean frequency over Hann-windowed blocks of 4096.
double SpectralCentroid(Samples samples, uint32_t rate) {
  constexpr size_t kBlock = 4096;
  std::vector<double> power(kBlock / 2, 0);
  for (size_t start = 0; start + kBlock <= samples.size(); start += kBlock) {
    std::vector<std::complex<double>> x(kBlock);
    for (size_t i = 0; i < kBlock; ++i) {
      x[i] = samples[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kBlock));
    }
    for (size_t i = 1, j = 0; i < kBlock; ++i) {  // bit-reversed order
      size_t bit = kBlock >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= kBlock; length <<= 1) {
      const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / double(length));
      for (size_t i = 0; i < kBlock; i += length) {
        std::complex<double> w = 1;
        for (size_t k = 0; k < length / 2; ++k, w *= turn) {
          const std::complex<double> a = x[i + k], b = x[i + k + length / 2] * w;
          x[i + k] = a + b;
          x[i + k + length / 2] = a - b;
        }
      }
    }
    for (size_t k = 0; k < kBlock / 2; ++k) power[k] += std::norm(x[k]);
  }
  double total = 0, moment = 0;
  for (size_t k = 1; k < kBlock / 2; ++k) {
    total += power[k];
    moment += power[k] * double(k) * rate / kBlock;
  }
  return total > 0 ? moment / total : 0;
}

// -1 dBFS on a 16-bit scale.
const int kMinusOneDb = static_cast<int>(32768 * std::pow(10.0, -1.0 / 20));
// Near enough to silence that starting there makes no click.
constexpr int kSilence = 100;

struct Sound {
  const char* path;
  uint32_t rate;
  double minSeconds, maxSeconds;
  bool loops;
};

void PrintTo(const Sound& s, std::ostream* os) { *os << s.path; }

class SoundFile : public testing::TestWithParam<Sound> {};

TEST_P(SoundFile, IsSixteenBitMonoPcmAtItsRateWithItsLength) {
  const Sound& s = GetParam();
  const Wav w = ReadWav(s.path);
  ASSERT_GT(w.rate, 0u) << "not a RIFF WAVE file with fmt and data";
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, s.rate);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.blockAlign, 2);
  EXPECT_GE(w.Seconds(), s.minSeconds);
  EXPECT_LE(w.Seconds(), s.maxSeconds);
}

TEST_P(SoundFile, PeaksBelowMinusOneDbFsButIsNotQuiet) {
  const Wav w = ReadWav(GetParam().path);
  ASSERT_FALSE(w.samples.empty());
  EXPECT_LT(Peak(w.samples), kMinusOneDb);
  EXPECT_GT(Rms(w.samples), 32768 * 0.1) << "quieter than -20 dBFS on average";
}

// Every sound starts from silence. A looping sound's step from its last
// sample back to its first is no larger than the steps in the 10 ms on
// either side of the wrap; a one-shot ends in silence.
TEST_P(SoundFile, StartsFromSilenceAndHasNoClickAtItsEnd) {
  const Sound& s = GetParam();
  const Wav w = ReadWav(s.path);
  ASSERT_GT(w.samples.size(), 2u * w.channels);
  const size_t c = w.channels, frames = w.samples.size() / c, near = w.rate / 100;
  ASSERT_GT(frames, 2 * near);
  for (size_t ch = 0; ch < c; ++ch) {
    const int first = w.samples[ch], last = w.samples[w.samples.size() - c + ch];
    EXPECT_LT(std::abs(first), kSilence) << "channel " << ch;
    if (!s.loops) {
      EXPECT_LT(std::abs(last), kSilence) << "channel " << ch;
      continue;
    }
    const int around =
        std::max(LargestStep(w, ch, 0, near), LargestStep(w, ch, frames - near, frames));
    EXPECT_LE(std::abs(first - last), around) << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeSounds, SoundFile,
                         testing::Values(Sound{kBgmFile, 22050, 90, 120, true},
                                         Sound{kJumpSoundFile, 44100, 0.05, 0.6, false},
                                         Sound{kSadSoundFile, 44100, 3, 20, true}),
                         [](const testing::TestParamInfo<Sound>& info) {
                           return std::filesystem::path(info.param.path).stem().string();
                         });

// The game plays the music 1 dB down and the effects at full volume; the
// music must sit level with them, neither drowning the jump nor lost under it.
TEST(SoundLevels, MusicIsAboutAsLoudAsTheEffects) {
  const double music = Rms(ReadWav(kBgmFile).samples) * std::pow(10.0, -1.0 / 20);
  for (const char* effect : {kJumpSoundFile, kSadSoundFile}) {
    const double ratioDb = 20 * std::log10(music / Rms(ReadWav(effect).samples));
    EXPECT_LT(std::abs(ratioDb), 6.0) << effect << ": music is " << ratioDb << " dB against it";
  }
}

// The music's sections, as its cue points mark them: enough of them, each
// long enough to be one, together the whole tune, each about as loud as
// the whole (no section drops out or drowns the effects) and each with its
// spectrum's centre where music has it, not in rumble or hiss. The figures
// are printed, as a record of how the tune is balanced.
TEST(Music, SectionsAreLevelWithTheWhole) {
  const Wav w = ReadWav(kBgmFile);
  ASSERT_GT(w.rate, 0u);
  ASSERT_GE(w.cues.size(), 4u);
  EXPECT_EQ(w.cues.front().frame, 0u);
  const double wholeDb = Db(Rms(w.samples));
  std::printf("%-12s %8s %8s %8s %9s\n", "section", "seconds", "RMS dB", "peak dB", "centroid");
  for (size_t i = 0; i < w.cues.size(); ++i) {
    const CuePoint& cue = w.cues[i];
    const size_t end = i + 1 < w.cues.size() ? w.cues[i + 1].frame : w.samples.size();
    ASSERT_LT(cue.frame, end) << "cue " << i << " is out of order or past the end";
    const Samples section = Samples(w.samples).subspan(cue.frame, end - cue.frame);
    const double seconds = double(section.size()) / w.rate, rmsDb = Db(Rms(section));
    const double centroid = SpectralCentroid(section, w.rate);
    std::printf("%-12s %8.1f %8.1f %8.1f %9.0f\n", cue.label.c_str(), seconds, rmsDb,
                Db(Peak(section)), centroid);
    EXPECT_FALSE(cue.label.empty()) << "cue " << i;
    EXPECT_GE(seconds, 5.0) << cue.label;
    EXPECT_NEAR(rmsDb, wholeDb, 3.0) << cue.label;
    EXPECT_GT(centroid, 150) << cue.label;
    EXPECT_LT(centroid, 2000) << cue.label;
  }
}

}  // namespace
