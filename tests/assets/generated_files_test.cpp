// Every file the catalogue names, as the build's generator wrote it, loaded
// the way the game's first frame loads it: each model into its slot with
// every texture it names, the cloud at its size, and the three sounds. A
// file the generator forgets, misnames or writes in a form the loaders
// cannot read fails here, whichever table it is named in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/asset_catalogue.h"
#include "assets/data_folder.h"
#include "game/game_sounds.h"
#include "platform/image_file.h"
#include "platform/model_file.h"
#include "sound/sound_buffers.h"
#include "sound/wave_file.h"
#include "support/recording_device.h"

namespace {

class GeneratedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = device;
    device = &recorder;
    SetDataFolder(QUILLANE_GAME_DIR);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
    InitSound();
    loadGameSounds = LoadGameSounds;
    afterInitGame = nullptr;
    randomSeedOverride = 1;
  }
  void TearDown() override {
    ReleaseAssets();
    ReleaseSound();
    randomSeedOverride.reset();
    SetDataFolder({});
    device = previous_;
  }

  // The first frame's loading; what it complained about on stderr.
  static std::string LoadEverything() {
    testing::internal::CaptureStderr();
    InitGame();
    return testing::internal::GetCapturedStderr();
  }

  RecordingDevice recorder;

 private:
  Device* previous_ = nullptr;
};

TEST_F(GeneratedFilesTest, TheFirstFrameLoadsEveryFileWithoutAComplaint) {
  SoundBuffer* const silent[] = {bgmSound, jumpSound, sadSound};
  EXPECT_EQ(LoadEverything(), "");
  for (const ModelSlot& slot : kModelSlots) EXPECT_NE(slot.model->mesh, 0u) << ModelPath(slot.id);
  ASSERT_NE(cloudTexture, 0u);
  EXPECT_EQ(recorder.ImageOf(cloudTexture).width, kCloudTextureSize);
  EXPECT_NE(bgmSound, silent[0]);
  EXPECT_NE(jumpSound, silent[1]);
  EXPECT_NE(sadSound, silent[2]);
}

// Each model in its slot holds a mesh with triangles for the probes, and a
// texture for every material whose file names one; the see-through layers
// came through the keyed loader, so some texels are cut out.
TEST_F(GeneratedFilesTest, EveryModelInItsSlotWithEveryTextureItNames) {
  LoadEverything();
  for (const ModelSlot& slot : kModelSlots) {
    const std::string file = ModelPath(slot.id);
    SCOPED_TRACE(file);
    ModelFile read;
    std::string error;
    ASSERT_TRUE(ReadModelFile(DataPath(file), read, &error)) << error;
    const MeshModel& model = *slot.model;
    EXPECT_FALSE(model.collision.triangles.empty());
    ASSERT_EQ(model.materialCount, read.materials.size());
    bool cutOut = false;
    for (size_t i = 0; i < read.materials.size(); ++i) {
      if (read.materials[i].textureFile.empty()) continue;
      ASSERT_NE(model.textures[i], 0u) << read.materials[i].textureFile;
      const std::vector<uint8_t>& rgba = recorder.ImageOf(model.textures[i]).rgba;
      for (size_t a = 3; a < rgba.size() && !cutOut; a += 4) cutOut = rgba[a] == 0;
    }
    if (IsKeyed(slot.id)) {
      EXPECT_TRUE(cutOut) << "a see-through layer with nothing cut out";
    }
  }
}

// The cloud is copied unscaled into its texture, so a picture of another
// size would be cropped or padded without a word.
TEST_F(GeneratedFilesTest, TheCloudIsExactlyItsTexturesSize) {
  ImageData cloud;
  std::string error;
  ASSERT_TRUE(ReadImageFile(DataPath(kCloudTextureFile), 0, cloud, &error)) << error;
  EXPECT_EQ(cloud.width, kCloudTextureSize);
  EXPECT_EQ(cloud.height, kCloudTextureSize);
  EXPECT_TRUE(std::any_of(cloud.rgba.begin(), cloud.rgba.end(), [](uint8_t c) { return c > 0; }));
}

TEST_F(GeneratedFilesTest, EverySoundIsWholeAndReadable) {
  for (const char* file : kSoundFiles) {
    SCOPED_TRACE(file);
    WaveFile wave;
    ASSERT_TRUE(wave.Open(DataPath(file).c_str()));
    ASSERT_NE(wave.Format(), nullptr);
    EXPECT_GT(wave.DataSize(), 0u);
    EXPECT_EQ(wave.DataBytesInFile(), wave.DataSize());
  }
}

}  // namespace
