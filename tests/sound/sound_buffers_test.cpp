// LoadSound and its fallbacks, on SDL's dummy audio driver (or none).
#include "sound/sound_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio_sound_buffer.h"
#include "wav_files.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Each test starts on SDL's dummy driver, so a device opens without audio hardware. TearDown
// releases every sound, so handles are put back even after a failed assertion. `handle` points at
// `original` until LoadSound swaps in a buffer of its own, and tests compare the two to see
// whether it was replaced and then restored.
class SoundBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { ReleaseSound(); }

  ScratchFiles files;
  SilentSoundBuffer original;
  SoundBuffer* handle = &original;
};

TEST_F(SoundBuffersTest, LoadsTheWholeDataInTheFilesOwnFormat) {
  const Bytes data{0, 64, 128, 192, 255};
  const std::string path = files.Write("tone.wav", PcmWav(1, 22050, 8, data));
  InitSound();
  LoadSound(handle, path.c_str());
  // LoadSound replaces the pointer itself, so the handle's dynamic type shows whether the file
  // became a mixed buffer or a silent one.
  auto* mixed = dynamic_cast<MixedSoundBuffer*>(handle);
  ASSERT_NE(mixed, nullptr);
  const SoundData& sound = mixed->MixerVoice().data;
  EXPECT_EQ(sound.format.sampleRate, 22050u);
  EXPECT_EQ(sound.format.channels, 1);
  EXPECT_EQ(sound.format.bitsPerSample, 8);
  EXPECT_EQ(Bytes(sound.bytes, sound.bytes + sound.byteCount), data);
  ReleaseSound();
  EXPECT_EQ(handle, &original) << "released handles fall back to what they held";
}

// A file cut short keeps its declared length, so a looping sound keeps its
// period; the missing part is each format's silence. A declared size no
// real sound has is damage: then only what the file holds is kept.
TEST_F(SoundBuffersTest, DataCutShortIsPaddedWithSilenceToItsDeclaredLength) {
  struct Case {
    const char* what;
    uint16_t bits;
    Bytes data;
    uint32_t declared;
    Bytes expected;
  };
  // Worked: the 16-bit case holds 4 bytes but declares 12, so 8 zero bytes follow. The 8-bit case
  // holds 4 and declares 7, so three 0x80 bytes follow. The 0x7FFFFFF0 case keeps only the 8 bytes
  // present.
  const Case cases[] = {
      {"16-bit", 16, Samples16({1, -2}), 12, Samples16({1, -2, 0, 0, 0, 0})},
      {"8-bit", 8, {10, 20, 30, 40}, 7, {10, 20, 30, 40, 0x80, 0x80, 0x80}},
      {"unbelievable size", 16, Samples16({1, 2, 3, 4}), 0x7FFFFFF0, Samples16({1, 2, 3, 4})},
      {"whole file", 16, Samples16({5, 6}), 4, Samples16({5, 6})},
  };
  InitSound();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case rewrites the same file name. Write truncates the file, so no bytes from the
    // previous case are left over.
    const std::string path = files.Write(
        "short.wav", Riff(PcmFormatChunk(1, 22050, c.bits) + Chunk("data", c.data, c.declared)));
    CaptureStderr();
    LoadSound(handle, path.c_str());
    EXPECT_EQ(GetCapturedStderr(), "") << "a short file still plays";
    auto* mixed = dynamic_cast<MixedSoundBuffer*>(handle);
    ASSERT_NE(mixed, nullptr);
    const SoundData& sound = mixed->MixerVoice().data;
    EXPECT_EQ(Bytes(sound.bytes, sound.bytes + sound.byteCount), c.expected);
    const std::string problem = SoundFileProblem(path.c_str());
    // The test splits at 0x1000. A short file with a believable size, such as 4 bytes declared as
    // 12, must be reported as cut short. The 0x7FFFFFF0 case and a file holding all it declares
    // must report no problem.
    if (c.data.size() < c.declared && c.declared < 0x1000) {
      EXPECT_NE(problem.find("cut short"), std::string::npos) << problem;
    } else {
      EXPECT_EQ(problem, "");
    }
  }
}

// ReleaseSound returns the handle to `original`, what it held before the first load, not to the
// buffer the first load made.
TEST_F(SoundBuffersTest, LoadingAHandleAgainReplacesItsBuffer) {
  const std::string a = files.Write("a.wav", PcmWav(1, 8000, 8, {1, 2}));
  const std::string b = files.Write("b.wav", PcmWav(1, 11025, 8, {3, 4}));
  InitSound();
  LoadSound(handle, a.c_str());
  LoadSound(handle, b.c_str());
  auto* mixed = dynamic_cast<MixedSoundBuffer*>(handle);
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->MixerVoice().data.format.sampleRate, 11025u);
  ReleaseSound();
  EXPECT_EQ(handle, &original);
}

// Count 22 covers the bytes that follow it: 2 of valid bits, 4 of channel mask and 16 of
// sub-format. That makes the fmt chunk 16 + 2 + 22 = 40 bytes.
Bytes ExtensiblePcm() {
  Bytes fields = FormatFields(0xFFFE, 2, 44100, 16);
  PutU16(fields, 22);
  PutU16(fields, 16);  // valid bits
  PutU32(fields, 3);   // channel mask
  const Bytes pcmGuid{1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  return Chunk("fmt ", fields + pcmGuid);
}

struct FileCase {
  const char* name;
  Bytes file;  // empty: no file at all
  bool playable;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class LoadSoundFiles : public SoundBuffersTest, public ::testing::WithParamInterface<FileCase> {};

// Every load replaces the handle, playable or not. An unplayable file must become a silent buffer
// that still keeps its position and play flags, and LoadSound must report it on exactly one stderr
// line that names the path.
TEST_P(LoadSoundFiles, UnplayableFilesGetASilentBufferAndAreNamed) {
  const FileCase& c = GetParam();
  const std::string path =
      c.file.empty() ? files.Path("missing.wav") : files.Write(std::string(c.name) + ".wav", c.file);
  InitSound();
  CaptureStderr();
  LoadSound(handle, path.c_str());
  const std::string said = GetCapturedStderr();
  ASSERT_NE(handle, &original);
  EXPECT_EQ(SoundFileProblem(path.c_str()).empty(), c.playable);
  if (c.playable) {
    EXPECT_NE(dynamic_cast<MixedSoundBuffer*>(handle), nullptr);
    EXPECT_EQ(said, "");
    return;
  }
  auto* silent = dynamic_cast<SilentSoundBuffer*>(handle);
  ASSERT_NE(silent, nullptr);
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  handle->SetCurrentPosition(8);
  handle->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_TRUE(silent->playing && silent->looping);
  EXPECT_EQ(silent->position, 8u);
}

// Four 16-bit samples, 8 bytes: two stereo frames.
const Bytes kFrames = Samples16({100, -100, 200, -200});

// Each case's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSoundFiles,
    ::testing::Values(
        FileCase{"Missing", {}, false}, FileCase{"NotAWav", {'h', 'e', 'l', 'l', 'o'}, false},
        FileCase{"NoDataChunk", Riff(PcmFormatChunk(1, 8000, 8)), false},
        FileCase{"EmptyData", PcmWav(2, 44100, 16, {}), false},
        FileCase{"Bits24", PcmWav(1, 44100, 24, {1, 2, 3}), false},
        FileCase{"ThreeChannels", PcmWav(3, 44100, 16, Bytes(6, 0)), false},
        FileCase{"Float", Riff(Chunk("fmt ", FormatFields(3, 1, 44100, 32) + Bytes{0, 0}) +
                               Chunk("data", Bytes(8, 0))),
                 false},
        FileCase{"RateZero", PcmWav(2, 0, 16, kFrames), false},
        FileCase{"WrongBlockAlign",
                 Riff(Chunk("fmt ", [] {
                        Bytes f = FormatFields(1, 2, 44100, 16);
                        // Byte 12 is the low byte of block align, after 2 bytes of tag, 2 of
                        // channels, 4 of rate and 4 of average rate. Two channels of 16 bits need
                        // 4, so 3 contradicts the other fields.
                        f[12] = 3;
                        return f;
                      }()) + Chunk("data", kFrames)),
                 false},
        FileCase{"Pcm16Stereo", PcmWav(2, 44100, 16, kFrames), true},
        FileCase{"ExtensiblePcm", Riff(ExtensiblePcm() + Chunk("data", kFrames)), true}),
    [](const auto& info) { return std::string(info.param.name); });

// With a driver that does not exist, no device opens. Three loads, one of them of a missing file,
// must yield a single stderr line, and all three handles must become silent buffers that accept
// calls. Release must then restore the caller's own buffers.
TEST_F(SoundBuffersTest, WithoutADeviceTheGameRunsSilentAndIsToldOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string path = files.Write("tone.wav", PcmWav(1, 22050, 8, {1, 2, 3}));
  SilentSoundBuffer others[2];
  SoundBuffer* more[2] = {&others[0], &others[1]};
  CaptureStderr();
  InitSound();
  LoadSound(handle, path.c_str());
  LoadSound(more[0], path.c_str());
  LoadSound(more[1], files.Path("missing.wav").c_str());
  const std::string said = GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
  for (SoundBuffer* buffer : {handle, more[0], more[1]}) {
    EXPECT_NE(dynamic_cast<SilentSoundBuffer*>(buffer), nullptr);
    buffer->Play(0, 0, 0);
    buffer->Stop();
    buffer->SetVolume(-100);
  }
  ReleaseSound();
  EXPECT_EQ(more[0], &others[0]);
  EXPECT_EQ(more[1], &others[1]);
}

}  // namespace
