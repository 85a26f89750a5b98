/*
 * Checks the RIFF WAVE reader against files built byte by byte. A table of layouts states, for
 * each one, whether Open succeeds, whether the format is kept after a failure, and which fields
 * and data bytes come back. Further tests check that reads resume where the last one stopped and
 * end at the data chunk, how a data size running past the end of the file is reported and read,
 * and that reads of randomly damaged files stay inside the file and the buffer. Descriptors
 * counted through /proc/self/fd show that every path closes its file.
 */
#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "wav_files.h"

namespace {

size_t OpenDescriptors() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<size_t>(std::distance(fds, std::filesystem::directory_iterator()));
}

Bytes Pcm16Fmt() { return Chunk("fmt ", FormatFields(1, 2, 44100, 16)); }
const Bytes kData{1, 2, 3, 4, 5, 6, 7, 8};

// Appends a count of extra bytes and then the extra bytes, which need not match the count, so a
// test can build a damaged chunk.
Bytes WithCount(Bytes fields, uint16_t count, const Bytes& extra = {}) {
  PutU16(fields, count);
  return fields + extra;
}

// keepsFormat is always checked. The fields after it are checked only when opens is true.
struct OpenCase {
  const char* name;
  Bytes file;
  bool opens;
  bool keepsFormat = false;  // a failure after the format was read
  uint16_t tag = 1;
  uint16_t cbSize = 0;
  Bytes extra = {};
  Bytes data = {};
};

// NoDataChunk and ChunkSizeRunsPastRiff fail after reading a valid fmt chunk, so their format is
// kept; the second has a chunk declaring 1000 bytes inside a smaller RIFF.
// RiffSizeHoldsOnlyFormType declares a RIFF size of 4, so even its fmt chunk lies outside. A PCM
// tag ignores a count of 7. With another tag, a count of 4 and no bytes after it overruns the
// 18-byte chunk.
std::vector<OpenCase> OpenCases() {
  const Bytes fields16 = FormatFields(1, 2, 44100, 16);
  const Bytes adpcm = FormatFields(2, 1, 22050, 4);
  const Bytes floats = FormatFields(3, 1, 48000, 32);
  return {
      {"EmptyFile", {}, false},
      {"TruncatedHeader", {'R', 'I', 'F'}, false},
      {"NotRiff", Chunk("RIFX", Bytes{'W', 'A', 'V', 'E'} + Pcm16Fmt()), false},
      {"FormIsNotWave", Riff(Pcm16Fmt() + Chunk("data", kData), "AVI "), false},
      {"FmtOf15Bytes", Riff(Chunk("fmt ", Bytes(fields16.begin(), fields16.end() - 1)) +
                            Chunk("data", kData)),
       false},
      {"FmtCutByEndOfFile", Riff(Chunk("fmt ", Bytes(fields16.begin(), fields16.begin() + 8), 16)),
       false},
      {"NoFmtChunk", Riff(Chunk("data", kData)), false},
      {"NoDataChunk", Riff(Pcm16Fmt()), false, true},
      {"PcmFmtOf16Bytes", Riff(Pcm16Fmt() + Chunk("data", kData)), true, true, 1, 0, {}, kData},
      {"PcmIgnoresACount", Riff(Chunk("fmt ", WithCount(fields16, 7)) + Chunk("data", kData)),
       true, true, 1, 0, {}, kData},
      {"OtherTagWithExtraBytes",
       Riff(Chunk("fmt ", WithCount(adpcm, 4, {9, 8, 7, 6})) + Chunk("data", kData)), true, true,
       2, 4, {9, 8, 7, 6}, kData},
      {"OtherTagCountZero", Riff(Chunk("fmt ", WithCount(floats, 0)) + Chunk("data", kData)), true,
       true, 3, 0, {}, kData},
      // The bytes after a bare 16-byte chunk are the next chunk's header,
      // not a count of extra bytes.
      {"OtherTagBare16Bytes", Riff(Chunk("fmt ", floats) + Chunk("data", kData)), true, true, 3, 0,
       {}, kData},
      {"CountRunsPastTheChunk",
       Riff(Chunk("fmt ", WithCount(adpcm, 4)) + Chunk("data", kData)), false},
      {"DataBeforeFmt", Riff(Chunk("data", kData) + Pcm16Fmt()), true, true, 1, 0, {}, kData},
      {"OddChunksWithPadBytes",
       Riff(Chunk("LIST", {1, 2, 3}) + Pcm16Fmt() + Chunk("junk", {4}) + Chunk("data", {5, 6, 7}) +
            Chunk("cue ", {8, 9})),
       true, true, 1, 0, {}, {5, 6, 7}},
      {"ChunkSizeRunsPastRiff", Riff(Pcm16Fmt() + Chunk("junk", {1, 2}, 1000) + Chunk("data", kData)),
       false, true},
      {"RiffSizeHoldsOnlyFormType", Riff(Pcm16Fmt() + Chunk("data", kData), "WAVE", 4), false},
  };
}

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class WaveFileOpen : public ::testing::TestWithParam<OpenCase> {
 protected:
  ScratchFiles files;
};

// The read asks for up to 1000 bytes into a buffer sized to the data, so it must stop at the data
// chunk's end. read starts at 99 to show that Read sets it.
TEST_P(WaveFileOpen, ResultFormatAndData) {
  const OpenCase& c = GetParam();
  const std::string path = files.Write("case.wav", c.file);
  const size_t descriptorsBefore = OpenDescriptors();
  {
    WaveFile wave;
    ASSERT_EQ(wave.Open(path.c_str()), c.opens);
    ASSERT_EQ(wave.Format() != nullptr, c.keepsFormat);
    if (c.opens) {
      const WaveFormat& format = *wave.Format();
      EXPECT_EQ(format.formatTag, c.tag);
      EXPECT_EQ(format.cbSize, c.cbSize);
      EXPECT_EQ(format.extra, c.extra);
      // RecordSize is 18 plus the extra bytes whatever the tag: 16 base bytes and the 2-byte
      // count.
      EXPECT_EQ(format.RecordSize(), 18u + c.extra.size());
      ASSERT_EQ(wave.DataSize(), c.data.size());
      Bytes data(c.data.size());
      uint32_t read = 99;
      EXPECT_TRUE(wave.Read(data.data(), 1000, &read));
      EXPECT_EQ(read, c.data.size());
      EXPECT_EQ(data, c.data);
    }
    // Close clears the format and may be called again on a closed file. The descriptor count after
    // the scope shows the file was closed.
    wave.Close();
    EXPECT_EQ(wave.Format(), nullptr);
    wave.Close();
  }
  EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "a file was left open";
}

INSTANTIATE_TEST_SUITE_P(Layouts, WaveFileOpen, ::testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFile, PcmFormatFields) {
  ScratchFiles files;
  const std::string path = files.Write("a.wav", PcmWav(1, 22050, 8, {128, 129}));
  WaveFile wave;
  ASSERT_TRUE(wave.Open(path.c_str()));
  const WaveFormat& f = *wave.Format();
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.avgBytesPerSec, 22050u);
  EXPECT_EQ(f.blockAlign, 1);
  EXPECT_EQ(f.bitsPerSample, 8);
}

TEST(WaveFile, MissingFileFails) {
  WaveFile wave;
  EXPECT_FALSE(wave.Open("/nonexistent/quillane.wav"));
  EXPECT_EQ(wave.Format(), nullptr);
  wave.Close();
}

// Another chunk follows the data, so a request for 100 bytes gets only the 5 that remain and the
// sixth byte stays 0. DataSize then counts what is left, which is 0.
TEST(WaveFile, ReadsGoOnWhereTheLastStoppedAndStopAtTheChunkEnd) {
  ScratchFiles files;
  const std::string path =
      files.Write("a.wav", Riff(Pcm16Fmt() + Chunk("data", kData) + Chunk("next", {0xAA, 0xBB})));
  WaveFile wave;
  ASSERT_TRUE(wave.Open(path.c_str()));
  Bytes first(3), rest(100, 0);
  uint32_t read = 0;
  ASSERT_TRUE(wave.Read(first.data(), 3, &read));
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(first, (Bytes{1, 2, 3}));
  ASSERT_TRUE(wave.Read(rest.data(), 100, &read));
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(Bytes(rest.begin(), rest.begin() + 6), (Bytes{4, 5, 6, 7, 8, 0}))
      << "read into the next chunk";
  ASSERT_TRUE(wave.Read(rest.data(), 100, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(wave.DataSize(), 0u);
}

// The data chunk declares 100 bytes but holds 8, so DataSize reports 100 and DataBytesInFile
// reports 8. Reading 100 fails and reports 0 read, yet the 8 bytes arrive, and both sizes then
// drop to 0.
TEST(WaveFile, DataSizeRunningPastTheEndOfTheFile) {
  ScratchFiles files;
  const Bytes file = Riff(Pcm16Fmt() + Chunk("data", kData, 100));
  const std::string path = files.Write("a.wav", file);
  WaveFile wave;
  ASSERT_TRUE(wave.Open(path.c_str()));
  EXPECT_EQ(wave.DataSize(), 100u);
  EXPECT_EQ(wave.DataBytesInFile(), kData.size());

  Bytes data(100, 0);
  uint32_t read = 99;
  EXPECT_FALSE(wave.Read(data.data(), 100, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 8), kData) << "the bytes that were there arrive";
  EXPECT_EQ(wave.DataSize(), 0u);
  EXPECT_EQ(wave.DataBytesInFile(), 0u);
}

// Seeded damage to a file with every kind of chunk: whatever Open makes of
// it, reading the whole declared data stays inside the destination and the
// file, and nothing is left open.
TEST(WaveFile, DamagedFilesAreReadSafely) {
  ScratchFiles files;
  const Bytes good = Riff(Chunk("LIST", {1, 2, 3}) +
                          Chunk("fmt ", WithCount(FormatFields(2, 1, 22050, 4), 2, {7, 7})) +
                          Chunk("data", kData) + Chunk("cue ", {1}));
  const size_t descriptorsBefore = OpenDescriptors();
  int opened = 0;
  uint32_t seed = 2024;
  // A fixed linear congruential sequence that returns the seed's top 24 bits, so every run damages
  // the files the same way.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int variant = 0; variant < 400; ++variant) {
    Bytes damaged = good;
    // One to four bytes each become a random byte or 0xFF.
    for (int hits = 1 + next() % 4; hits > 0; --hits) {
      damaged[next() % damaged.size()] = static_cast<uint8_t>(next() % 2 ? next() : 0xFF);
    }
    // Every third variant is also cut to a random shorter length, possibly 0 bytes.
    if (variant % 3 == 0) damaged.resize(next() % damaged.size());
    const std::string path = files.Write("damaged.wav", damaged);
    WaveFile wave;
    if (!wave.Open(path.c_str())) continue;
    ++opened;
    // Whatever Open accepted, the data it claims lies in the file cannot exceed the file's size,
    // and reading exactly that much must succeed in full.
    ASSERT_LE(wave.DataBytesInFile(), damaged.size());
    Bytes data(wave.DataBytesInFile());
    uint32_t read = 0;
    EXPECT_TRUE(wave.Read(data.data(), static_cast<uint32_t>(data.size()), &read));
    EXPECT_EQ(read, data.size());
  }
  EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
  EXPECT_GT(opened, 40) << "too few damaged files got as far as their data";
  EXPECT_LT(opened, 360) << "too little damage";
}

TEST(WaveFile, ReadWithoutAnOpenFileFails) {
  WaveFile wave;
  uint8_t byte = 0;
  uint32_t read = 7;
  // A failed Read still sets read, here from 7 to 0.
  EXPECT_FALSE(wave.Read(&byte, 1, &read));
  EXPECT_EQ(read, 0u);
}

TEST(WaveFile, OpeningAgainClosesTheFirstFile) {
  ScratchFiles files;
  const std::string a = files.Write("a.wav", PcmWav(2, 44100, 16, kData));
  const std::string b = files.Write("b.wav", PcmWav(1, 8000, 8, {200, 201, 202}));
  const size_t descriptorsBefore = OpenDescriptors();
  {
    WaveFile wave;
    ASSERT_TRUE(wave.Open(a.c_str()));
    ASSERT_TRUE(wave.Open(b.c_str()));
    EXPECT_EQ(wave.Format()->samplesPerSec, 8000u);
    EXPECT_EQ(wave.DataSize(), 3u);
    // While b is open, exactly one descriptor more than before is held, so opening b closed a.
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore + 1);
  }
  EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "the destructor closes";
}

}  // namespace
