// The start-up look at the catalogue's files: which problems are named, in
// what words, which of them stop the game, and that the loading frame does
// not name them a second time.
#include "assets/catalogue_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "asset_files.h"
#include "assets/asset_catalogue.h"
#include "support/recording_device.h"

namespace {

namespace fs = std::filesystem;

const char* const kTexture = "Material/Texture/key.bmp";

void WriteBytes(const std::string& name, const std::string& bytes) {
  fs::create_directories(fs::path(DataPath(name)).parent_path());
  std::ofstream(DataPath(name), std::ios::binary) << bytes;
}

// A 16-bit mono PCM file whose data chunk declares `declared` bytes and
// holds `held` of them.
std::string Wav(uint32_t declared, uint32_t held) {
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  const std::string fmt = std::string("\x01\x00\x01\x00", 4) + u32(22050) + u32(44100) +
                          std::string("\x02\x00\x10\x00", 4);
  const std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(declared) +
                           std::string(held, '\x01');
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class CatalogueCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = device;
    device = &recorder_;
    loadGameSounds = nullptr;
    WriteGoodFiles();
  }

  // Every file the catalogue names, whole.
  static void WriteGoodFiles() {
    WriteKeyedBmp(kTexture);
    for (const ModelSlot& slot : kModelSlots)
      WriteXFile(ModelPath(slot.id), {{1, 1, 1, 1, kTexture}});
    WriteBmp(kCloudTextureFile, 128, 128, std::vector<uint8_t>(128 * 128 * 3, 200));
    for (const char* sound : kSoundFiles) WriteBytes(sound, Wav(8, 8));
  }
  void TearDown() override {
    ReleaseAssets();
    loadGameSounds = LoadGameSounds;
    device = previous_;
  }

  ScratchDataFolder scratch_;
  RecordingDevice recorder_;
  Device* previous_ = nullptr;
};

struct Damage {
  const char* what;
  std::function<void()> apply;
  // What the message says about each damaged file, in loading order.
  std::vector<std::pair<std::string, std::string>> named;
  bool canStart;
  std::vector<std::string> unused;  // the files the loading frame will not use
};


const std::string kGarbage = "this is not what the name says it is\n";

TEST_F(CatalogueCheckTest, NamesEachBadFileWithWhatIsWrongAndOnlyModelsStopTheGame) {
  const Damage cases[] = {
      {"nothing wrong", [] {}, {}, true, {}},
      {"a body missing",
       [] { fs::remove(DataPath("Material/Snowman/Body.x")); },
       {{"Material/Snowman/Body.x", "missing"}},
       false,
       {"Material/Snowman/Body.x"}},
      {"a ground model of garbage, another empty",
       [] {
         WriteBytes("Material/Stage/Sand.x", kGarbage);
         WriteBytes("Material/Stage/Ice.x", "");
       },
       {{"Material/Stage/Sand.x", ""}, {"Material/Stage/Ice.x", ""}},
       false,
       {"Material/Stage/Sand.x", "Material/Stage/Ice.x"}},
      {"the texture every model uses, named once",
       [] { WriteBytes(kTexture, kGarbage); },
       {{kTexture, ""}},
       true,
       {kTexture}},
      {"the cloud missing",
       [] { fs::remove(DataPath(kCloudTextureFile)); },
       {{kCloudTextureFile, "missing"}},
       true,
       {kCloudTextureFile}},
      {"a sound of garbage, one cut short, one a folder",
       [] {
         WriteBytes(kSoundFiles[0], Wav(4000, 100));
         WriteBytes(kSoundFiles[1], kGarbage);
         fs::remove(DataPath(kSoundFiles[2]));
         fs::create_directory(DataPath(kSoundFiles[2]));
       },
       {{kSoundFiles[0], "cut short: holds 100 of its 4000 sample bytes"},
        {kSoundFiles[1], "not a readable WAV file"},
        {kSoundFiles[2], "not a readable WAV file"}},
       true,
       {kSoundFiles[1], kSoundFiles[2]}},
      {"a hand missing and a sound missing: models first",
       [] {
         fs::remove(DataPath(kSoundFiles[2]));
         fs::remove(DataPath("Material/Snowman/Hand_L.x"));
       },
       {{"Material/Snowman/Hand_L.x", "missing"}, {kSoundFiles[2], "missing"}},
       false,
       {"Material/Snowman/Hand_L.x", kSoundFiles[2]}},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(DataPath("Material"));
    WriteGoodFiles();
    c.apply();
    const CatalogueReport report = CheckCatalogue();
    EXPECT_EQ(report.GameCanStart(), c.canStart);
    const std::vector<std::string> lines = report.Lines();
    if (c.named.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), c.named.size() + 2);
      EXPECT_NE(lines.front().find("missing or cannot be read"), std::string::npos);
      EXPECT_NE(lines.back().find(c.canStart ? "starts without them" : "cannot be played"),
                std::string::npos)
          << lines.back();
    }
    for (size_t i = 0; i < c.named.size() && i + 1 < lines.size(); ++i) {
      const std::string& line = lines[i + 1];
      const auto& [file, what] = c.named[i];
      // Models, the cloud and the sounds by their path in the data folder;
      // a texture as its model names it.
      const std::string shown = file == kTexture ? file : DataPath(file);
      EXPECT_EQ(line.rfind(shown + ": ", 0), 0u) << line;
      EXPECT_GT(line.size(), shown.size() + 2) << "says what is wrong: " << line;
      EXPECT_NE(line.find(what), std::string::npos) << line;
      EXPECT_EQ(line.find(shown, shown.size()), std::string::npos) << "the path once: " << line;
    }
    std::vector<std::string> unused;
    for (const std::string& file : c.unused) unused.push_back(file == kTexture ? file : DataPath(file));
    EXPECT_EQ(report.UnusedFiles(), unused);
    ReleaseAssets();  // drops the decoded models the check looked at
  }
}

// The player reads each problem once: the loading frame goes to its
// stand-ins for what the check named, without a line of its own.
TEST_F(CatalogueCheckTest, TheLoadingFrameDoesNotNameThemAgain) {
  WriteBytes(kTexture, kGarbage);
  WriteBytes(kCloudTextureFile, kGarbage);
  StartAssetPreload();
  const CatalogueReport report = CheckCatalogue();
  ASSERT_EQ(report.problems.size(), 2u);
  SetFilesAlreadyNamed(report.UnusedFiles());
  testing::internal::CaptureStderr();
  InitGame();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(bodyModel.mesh, 0u) << "models load as they would have";
  EXPECT_EQ(bodyModel.textures[0], 0u) << "untextured";
  ASSERT_NE(cloudTexture, 0u);
  EXPECT_EQ(recorder_.ImageOf(cloudTexture).width, 1) << "the transparent stand-in";
}

}  // namespace
