/*
 * Checks what InitGame does with the asset catalogue. It must put every model in its own slot with
 * the right loader, call the sound hook after the models and before the cloud texture, start a new
 * game from the seed and only then call the after-init hook. It also checks that ReleaseAssets
 * frees everything in a fixed order and does nothing when called again, and that the game still
 * starts when the asset folder is missing. The fixture swaps the global device for a
 * RecordingDevice, installs hooks that copy global state into `hooks`, fixes the random seed and
 * reads from a scratch data folder; TearDown undoes each of these.
 */
#include "assets/asset_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_files.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "support/recording_device.h"
#include "sound/sound_buffers.h"

namespace {

// What the hooks saw when InitGame called them.
struct HookLog {
  int soundCalls = 0;
  bool modelsLoadedBeforeSounds = false;
  bool cloudLoadedBeforeSounds = false;
  int afterCalls = 0;
  // Stays -1 unless AfterHook ran.
  int32_t stateAfterInit = -1;
} hooks;

// Installed as loadGameSounds. Whether a model's mesh and the cloud texture are already set at
// this point shows where sound loading falls in InitGame's order.
void SoundHook() {
  ++hooks.soundCalls;
  hooks.modelsLoadedBeforeSounds = bg4SnowModel.mesh != 0;
  hooks.cloudLoadedBeforeSounds = cloudTexture != 0;
}

// SetUp leaves the state at GameOver, so reading Title here proves a new game began before the
// hand-over.
void AfterHook() {
  ++hooks.afterCalls;
  hooks.stateAfterInit = gameWorld.gameState;
}

class AssetCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so TearDown can put back the device the rest of the program used.
    previous_ = device;
    device = &recorder;
    hooks = HookLog{};
    loadGameSounds = SoundHook;
    afterInitGame = AfterHook;
    // Fixed so the cloud test can replay the same seed with std::srand(1234) and ResetGame.
    randomSeedOverride = 1234;
    gameWorld = GameWorld{};
    gameWorld.gameState = GameOver;
    // Starts at 0, so the -100 read after InitGame can only have been set by InitGame.
    bgmSound->SetVolume(0);
  }
  void TearDown() override {
    // Empties every slot so the next test's fresh recorder sees handles from 1 again.
    ReleaseAssets();
    loadGameSounds = nullptr;
    afterInitGame = nullptr;
    randomSeedOverride.reset();
    device = previous_;
  }

  // Every model of the catalogue; model k (from 1) carries the diffuse red k / 100.
  static void WriteCatalogue() {
    // One key-coloured texture shared by every model, so each loader's effect on it can be
    // compared.
    WriteKeyedBmp("Material/Texture/key.bmp");
    for (const ModelSlot& slot : kModelSlots) {
      // With ids from 0 and a recorder that numbers meshes from 1, the model with id 0 gets red
      // 0.01 and should get mesh 1, id 1 gets 0.02 and mesh 2, and so on.
      const float k = static_cast<float>(slot.id) + 1;
      WriteXFile(ModelPath(slot.id), {{k / 100.0f, 0, 0, 1, "Material/Texture/key.bmp"}});
    }
    // 128 by 128, the size the cloud texture is expected to have, so nothing needs cropping.
    std::vector<uint8_t> cloud(128 * 128 * 3, 200);
    WriteBmp(kCloudTextureFile, 128, 128, cloud);
  }

  static void ExpectEveryModelInItsSlot(const RecordingDevice& recorder);
  static int32_t BgmVolume() { return static_cast<SilentSoundBuffer*>(bgmSound)->volume; }

  ScratchDataFolder scratch;
  RecordingDevice recorder;

 private:
  Device* previous_ = nullptr;
};

// The same whether the files were read on the preload's workers while the
// window opened, or by InitGame itself.
TEST_F(AssetCatalogueTest, EveryModelGoesToItsSlotInOrderWithItsLoader) {
  // A fresh recorder on each pass restarts the handle numbers, so both passes can expect the same
  // mesh numbers.
  for (const bool preloaded : {false, true}) {
    SCOPED_TRACE(preloaded ? "preloaded" : "read by InitGame");
    RecordingDevice fresh;
    device = &fresh;
    WriteCatalogue();
    if (preloaded) StartAssetPreload();
    InitGame();
    ExpectEveryModelInItsSlot(fresh);
    ReleaseAssets();
  }
}

void AssetCatalogueTest::ExpectEveryModelInItsSlot(const RecordingDevice& recorder) {
  for (const ModelSlot& slot : kModelSlots) {
    SCOPED_TRACE(ModelPath(slot.id));
    const uint32_t k = static_cast<uint32_t>(slot.id) + 1;
    const MeshModel& model = *slot.model;
    EXPECT_EQ(model.mesh, k) << "meshes are created in catalogue order";
    ASSERT_EQ(model.materialCount, 1u);
    EXPECT_FLOAT_EQ(model.materials[0].Diffuse.r, k / 100.0f) << "the slot holds its own file";
    ASSERT_NE(model.textures[0], 0u);
    const uint8_t keyAlpha = recorder.ImageOf(model.textures[0]).rgba[3];
    // The keyed loader turns the key colour, the image's first pixel, fully transparent; the plain
    // loader leaves it opaque.
    EXPECT_EQ(keyAlpha, IsKeyed(slot.id) ? 0 : 255);
    // The background layers are read from their first level only.
    EXPECT_EQ(recorder.MipLevelsOf(model.textures[0]), LayerOf(slot.id) != nullptr ? 1u : 0u);
  }
  // Both loaders were used: the see-through layers are cut by the key.
  EXPECT_TRUE(IsKeyed(ModelId::BG1Mountain1));
  EXPECT_FALSE(IsKeyed(ModelId::Sky));
  // Slots 0 of the ground and decoration tables, and decoration slot 5, must stay empty.
  EXPECT_EQ(groundModels[0].mesh, 0u);
  EXPECT_EQ(decorationModels[0].mesh, 0u);
  EXPECT_EQ(decorationModels[5].mesh, 0u);
  EXPECT_EQ(groundMeshes[0], nullptr);
  // Ground kinds 1 to 4 point at their model's collision data, built from the one triangle in each
  // written file.
  for (int kind = 1; kind <= 4; ++kind) {
    EXPECT_EQ(groundMeshes[kind], &groundModels[kind].collision);
    EXPECT_EQ(groundMeshes[kind]->triangles.size(), 1u);
  }
}

TEST_F(AssetCatalogueTest, SoundsCloudSeedNewGameThenHandOver) {
  WriteCatalogue();
  InitGame();

  EXPECT_EQ(hooks.soundCalls, 1);
  EXPECT_TRUE(hooks.modelsLoadedBeforeSounds);
  EXPECT_FALSE(hooks.cloudLoadedBeforeSounds);
  EXPECT_EQ(BgmVolume(), -100);

  ASSERT_NE(cloudTexture, 0u);
  EXPECT_EQ(recorder.ImageOf(cloudTexture).width, 128);
  EXPECT_EQ(recorder.ImageOf(cloudTexture).height, 128);
  EXPECT_EQ(recorder.MipLevelsOf(cloudTexture), 1u);

  // A new game was started from the seed, and only then was the frame handed over.
  EXPECT_EQ(hooks.afterCalls, 1);
  EXPECT_EQ(hooks.stateAfterInit, Title);
  // A copy, because ResetGame overwrites gameWorld. Matching clouds after reseeding show InitGame
  // started its game from seed 1234.
  const GameWorld loaded = gameWorld;
  std::srand(1234);
  ResetGame();
  for (int i = 0; i < kCloudCount; ++i) {
    EXPECT_EQ(loaded.clouds[i].x, gameWorld.clouds[i].x);
    EXPECT_EQ(loaded.clouds[i].size, gameWorld.clouds[i].size);
  }
  // Loading must neither draw nor present a frame.
  EXPECT_EQ(recorder.Count(CallKind::DrawSubset) + recorder.Count(CallKind::Present), 0u);
}

TEST_F(AssetCatalogueTest, ReleaseInItsOwnOrderThenTheCloud) {
  WriteCatalogue();
  InitGame();
  // Clears the load calls so only the release calls are compared.
  recorder.ClearLog();
  ReleaseAssets();

  // Meshes by their catalogue number: snowman, ground, decorations, board,
  // scenery, screens and labels, digits.
  const std::vector<uint32_t> expected = {
      1,  2,  3,  4, 5, 6, 31, 32, 33, 34, 25, 26, 27, 28, 29, 30, 35, 36, 37, 38, 39, 40,
      41, 42, 43, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  std::vector<uint32_t> released;
  for (const RecordedCall& call : recorder.Calls())
    if (call.kind == CallKind::ReleaseMesh) released.push_back(call.handle);
  EXPECT_EQ(released, expected);
  ASSERT_FALSE(recorder.Calls().empty());
  // The cloud texture is released after every mesh.
  EXPECT_EQ(recorder.Calls().back().kind, CallKind::ReleaseTexture);
  EXPECT_EQ(recorder.LiveMeshes(), 0u);
  EXPECT_EQ(recorder.LiveTextures(), 0u);
  EXPECT_EQ(cloudTexture, 0u);
  for (int kind = 0; kind <= 4; ++kind) EXPECT_EQ(groundMeshes[kind], nullptr);

  // A second release must record no calls and no bad releases, so calling it twice is harmless.
  recorder.ClearLog();
  ReleaseAssets();
  EXPECT_TRUE(recorder.Calls().empty());
  EXPECT_EQ(recorder.badReleases, 0);
}

TEST_F(AssetCatalogueTest, WithoutTheAssetFolderTheGameStillStartsAndEnds) {
  EXPECT_FALSE(MaterialFolderExists());
  testing::internal::CaptureStderr();
  InitGame();
  const std::string errors = testing::internal::GetCapturedStderr();

  // One error line per missing model plus one for the cloud picture.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), kModelCount + 1) << errors;
  EXPECT_NE(errors.find(ModelPath(ModelId::Body)), std::string::npos);
  EXPECT_NE(errors.find(kCloudTextureFile), std::string::npos);
  for (const ModelSlot& slot : kModelSlots) EXPECT_EQ(slot.model->mesh, 0u) << ModelPath(slot.id);
  for (int kind = 0; kind <= 4; ++kind) EXPECT_EQ(groundMeshes[kind], nullptr);
  // The clouds add their texture to the picture: the stand-in adds nothing.
  ASSERT_NE(cloudTexture, 0u);
  // An all-zero texture, so missing clouds add nothing when drawn.
  for (uint8_t channel : recorder.ImageOf(cloudTexture).rgba) EXPECT_EQ(channel, 0);
  EXPECT_EQ(hooks.afterCalls, 1);

  ReleaseAssets();
  EXPECT_EQ(recorder.LiveTextures(), 0u);
  EXPECT_EQ(recorder.badReleases, 0);
}

TEST_F(AssetCatalogueTest, TheThreeSoundsLoadInOrderIntoTheirBuffers) {
  SoundBuffer* const before[] = {bgmSound, jumpSound, sadSound};
  // The 0 keeps any audio driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
  InitSound();
  testing::internal::CaptureStderr();
  LoadGameSounds();  // no files here: each is named as it is tried
  const std::string errors = testing::internal::GetCapturedStderr();
  const size_t bgm = errors.find(kBgmFile);
  const size_t jump = errors.find(kJumpSoundFile);
  const size_t sad = errors.find(kSadSoundFile);
  EXPECT_NE(bgm, std::string::npos) << errors;
  EXPECT_NE(sad, std::string::npos) << errors;
  EXPECT_LT(bgm, jump);
  EXPECT_LT(jump, sad);
  EXPECT_NE(bgmSound, before[0]);
  EXPECT_NE(jumpSound, before[1]);
  EXPECT_NE(sadSound, before[2]);
  ReleaseSound();
  EXPECT_EQ(bgmSound, before[0]);
  EXPECT_EQ(sadSound, before[2]);
}

TEST_F(AssetCatalogueTest, ACloudPictureOfAnotherSizeIsCroppedAndPaddedNotStretched) {
  // Each texel stores its own x in red and y in green, with blue 1, so its position can be read
  // back after loading.
  const int width = 130, height = 64;
  std::vector<uint8_t> rgb(width * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(y * width + x) * 3];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 1;
    }
  WriteBmp(kCloudTextureFile, width, height, rgb);
  testing::internal::CaptureStderr();  // the models are missing here
  InitGame();
  testing::internal::GetCapturedStderr();

  const ImageData& cloud = recorder.ImageOf(cloudTexture);
  ASSERT_EQ(cloud.width, 128);
  ASSERT_EQ(cloud.height, 128);
  auto texel = [&](int x, int y) {
    const uint8_t* p = &cloud.rgba[(y * 128 + x) * 4];
    return std::vector<uint8_t>(p, p + 4);
  };
  // (127, 63) keeps its own coordinates, so the picture is cut at width 128 rather than scaled.
  // (5, 64) lies below the source's 64 rows and is transparent padding.
  EXPECT_EQ(texel(0, 0), (std::vector<uint8_t>{0, 0, 1, 255}));
  EXPECT_EQ(texel(127, 63), (std::vector<uint8_t>{127, 63, 1, 255}));
  EXPECT_EQ(texel(5, 64), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(texel(127, 127), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(AssetCatalogueTest, MaterialFolderIsLookedForInTheDataFolder) {
  EXPECT_FALSE(MaterialFolderExists());
  // A plain file named Material does not count as the folder.
  std::ofstream(DataPath("Material")) << "a file, not a folder";
  EXPECT_FALSE(MaterialFolderExists());
  std::filesystem::remove(DataPath("Material"));
  std::filesystem::create_directory(DataPath("Material"));
  EXPECT_TRUE(MaterialFolderExists());
  // An empty path makes the game look in the working folder.
  SetDataFolder({});
  EXPECT_FALSE(MaterialFolderExists()) << "the working folder has none";
}

}  // namespace
