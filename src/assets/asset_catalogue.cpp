#include "assets/asset_catalogue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/ground_meshes.h"
#include "assets/data_folder.h"
#include "assets/model_preload.h"
#include "platform/image_file.h"
#include "sound/sound_buffers.h"

MeshModel bodyModel, leftHandModel, rightHandModel, noseModel, mufflerModel, bucketModel;
MeshModel title1Model, title2Model, pushModel, enterModel, gameOverModel;
MeshModel meterModel, hiScoreLabelModel, scoreLabelModel;
MeshModel boardModel;
MeshModel skyModel, bg1Mountain1Model, bg1Mountain2Model, bg2SkyModel, bg2MountainModel;
MeshModel bg3SeaModel, bg4SkyModel, bg4MountainModel, bg4SnowModel;
MeshModel digitModels[10];
MeshModel groundModels[5];
MeshModel decorationModels[7];
TextureHandle cloudTexture = 0;

void (*loadGameSounds)() = LoadGameSounds;
void (*afterInitGame)() = nullptr;
std::optional<uint32_t> randomSeedOverride;

namespace {

ModelPreload preload;
std::vector<DecodedModel> decodedModels;
std::vector<std::string> filesAlreadyNamed;

bool AlreadyNamed(const std::string& file) {
  return std::find(filesAlreadyNamed.begin(), filesAlreadyNamed.end(), file) !=
         filesAlreadyNamed.end();
}

const ModelEntry kModels[kModelCount] = {
    {"Material/Snowman/Body.x", &bodyModel, false},
    {"Material/Snowman/Hand_L.x", &leftHandModel, false},
    {"Material/Snowman/Hand_R.x", &rightHandModel, false},
    {"Material/Snowman/Noze.x", &noseModel, false},
    {"Material/Snowman/Muffler.x", &mufflerModel, false},
    {"Material/Snowman/Bucket.x", &bucketModel, false},
    {"Material/Screen/Title1.x", &title1Model, false},
    {"Material/Screen/Title2.x", &title2Model, false},
    {"Material/Screen/Push.x", &pushModel, false},
    {"Material/Screen/Enter.x", &enterModel, false},
    {"Material/Score/Meter.x", &meterModel, false},
    {"Material/Score/HiScore_mj.x", &hiScoreLabelModel, false},
    {"Material/Score/Score_mj.x", &scoreLabelModel, false},
    {"Material/Screen/GameOver.x", &gameOverModel, false},
    {"Material/Score/No_0.x", &digitModels[0], false},
    {"Material/Score/No_1.x", &digitModels[1], false},
    {"Material/Score/No_2.x", &digitModels[2], false},
    {"Material/Score/No_3.x", &digitModels[3], false},
    {"Material/Score/No_4.x", &digitModels[4], false},
    {"Material/Score/No_5.x", &digitModels[5], false},
    {"Material/Score/No_6.x", &digitModels[6], false},
    {"Material/Score/No_7.x", &digitModels[7], false},
    {"Material/Score/No_8.x", &digitModels[8], false},
    {"Material/Score/No_9.x", &digitModels[9], false},
    {"Material/Stage/Tulip1.x", &decorationModels[1], false},
    {"Material/Stage/Tulip2.x", &decorationModels[2], false},
    {"Material/Stage/Tulip3.x", &decorationModels[3], false},
    {"Material/Stage/Tree.x", &decorationModels[4], false},
    {"Material/Stage/Tree2.x", &decorationModels[6], false},
    {"Material/Stage/borad.x", &boardModel, false},
    {"Material/Stage/kusaari.x", &groundModels[1], false},
    {"Material/Stage/Akatuti.x", &groundModels[2], false},
    {"Material/Stage/Sand.x", &groundModels[3], false},
    {"Material/Stage/Ice.x", &groundModels[4], false},
    {"Material/Stage/Sky.x", &skyModel, false},
    {"Material/Stage/BG1_Mountain1.x", &bg1Mountain1Model, true},
    {"Material/Stage/BG1_Mountain2.x", &bg1Mountain2Model, true},
    {"Material/Stage/BG2_Sky.x", &bg2SkyModel, false},
    {"Material/Stage/BG2_Mountain.x", &bg2MountainModel, true},
    {"Material/Stage/BG3_Sea.x", &bg3SeaModel, false},
    {"Material/Stage/BG4_Sky.x", &bg4SkyModel, false},
    {"Material/Stage/BG4_Mountain.x", &bg4MountainModel, true},
    {"Material/Stage/BG4_Snow.x", &bg4SnowModel, true},
};

// Release order at exit.
MeshModel* const kReleaseOrder[] = {
    // clang-format off
    &bodyModel, &leftHandModel, &rightHandModel, &noseModel, &mufflerModel, &bucketModel,
    &groundModels[1], &groundModels[2], &groundModels[3], &groundModels[4],
    &decorationModels[1], &decorationModels[2], &decorationModels[3],
    &decorationModels[4], &decorationModels[5], &decorationModels[6],
    &boardModel,
    &skyModel, &bg1Mountain1Model, &bg1Mountain2Model, &bg2SkyModel, &bg2MountainModel,
    &bg3SeaModel, &bg4SkyModel, &bg4MountainModel, &bg4SnowModel,
    &title1Model, &title2Model, &pushModel, &enterModel,
    &meterModel, &hiScoreLabelModel, &scoreLabelModel, &gameOverModel,
    &digitModels[0], &digitModels[1], &digitModels[2], &digitModels[3], &digitModels[4],
    &digitModels[5], &digitModels[6], &digitModels[7], &digitModels[8], &digitModels[9],
    // clang-format on
};

// The image is copied unscaled into the top-left corner of a fixed-size
// texture, so a picture of another size is cropped or padded with
// transparent black rather than stretched.
ImageData FitImage(const ImageData& image, int size) {
  ImageData fitted;
  fitted.width = size;
  fitted.height = size;
  fitted.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  const int rows = std::min(size, image.height);
  const int rowBytes = std::min(size, image.width) * 4;
  for (int y = 0; y < rows; ++y) {
    const auto* from = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
    std::copy(from, from + rowBytes, fitted.rgba.data() + static_cast<size_t>(y) * size * 4);
  }
  return fitted;
}

TextureHandle LoadCloudTexture() {
  ImageData image;
  std::string error;
  const std::string file = DataPath(kCloudTextureFile);
  if (!AlreadyNamed(file) && ReadImageFile(file, 0, image, &error))
    return device->CreateTexture(FitImage(image, kCloudTextureSize), 1);
  if (!AlreadyNamed(file))
    std::fprintf(stderr, "Quillane: texture %s not loaded: %s\n", file.c_str(), error.c_str());
  // Clouds are added to the picture, so a transparent black texel hides them
  // instead of showing bare white squares.
  ImageData clear;
  clear.width = 1;
  clear.height = 1;
  clear.rgba.assign(4, 0);
  return device->CreateTexture(clear, 1);
}

uint32_t ClockSeed() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);
}

ModelRequest RequestFor(const ModelEntry& entry) {
  return {DataPath(entry.file), entry.keyed ? kColorKeyMagenta : 0};
}

void LoadModels() {
  std::vector<DecodedModel> ready = std::exchange(DecodedCatalogueModels(), {});
  for (size_t i = 0; i < std::size(kModels); ++i) {
    UploadModel(RequestFor(kModels[i]).file.c_str(), std::move(ready[i]), *kModels[i].slot);
  }
}

// A file already named keeps the silent buffer the handle starts with.
void LoadGameSound(SoundBuffer*& handle, const char* file) {
  const std::string path = DataPath(file);
  if (!AlreadyNamed(path)) LoadSound(handle, path.c_str());
}

}  // namespace

std::span<const ModelEntry> CatalogueModels() { return kModels; }

std::vector<DecodedModel>& DecodedCatalogueModels() {
  if (decodedModels.empty()) decodedModels = preload.TakeAll();
  for (size_t i = decodedModels.size(); i < std::size(kModels); ++i) {
    const ModelRequest request = RequestFor(kModels[i]);
    decodedModels.push_back(DecodeModel(request.file.c_str(), request.colorKey));
  }
  return decodedModels;
}

void SetFilesAlreadyNamed(std::vector<std::string> files) { filesAlreadyNamed = std::move(files); }

void LoadGameSounds() {
  LoadGameSound(bgmSound, kSoundFiles[0]);
  LoadGameSound(jumpSound, kSoundFiles[1]);
  LoadGameSound(sadSound, kSoundFiles[2]);
}

void StartAssetPreload() {
  std::vector<ModelRequest> requests;
  for (const ModelEntry& entry : kModels) requests.push_back(RequestFor(entry));
  preload.Start(std::move(requests));
}

void InitGame() {
  LoadModels();
  for (int kind = 1; kind <= 4; ++kind)
    groundMeshes[kind] = groundModels[kind].mesh != 0 ? &groundModels[kind].collision : nullptr;
  if (loadGameSounds != nullptr) loadGameSounds();
  bgmSound->SetVolume(-100);
  cloudTexture = LoadCloudTexture();
  // Seeded before the new game, which already draws the first course.
  std::srand(randomSeedOverride.value_or(ClockSeed()));
  ResetGame();
  if (afterInitGame != nullptr) afterInitGame();
}

void ReleaseAssets() {
  for (int kind = 1; kind <= 4; ++kind) groundMeshes[kind] = nullptr;
  for (MeshModel* model : kReleaseOrder) ReleaseModel(*model);
  if (cloudTexture != 0) device->ReleaseTexture(cloudTexture);
  cloudTexture = 0;
  decodedModels.clear();
  filesAlreadyNamed.clear();
}

bool MaterialFolderExists() {
  std::error_code error;
  return std::filesystem::is_directory(DataPath("Material"), error);
}
