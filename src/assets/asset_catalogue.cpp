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
std::optional<FloorPlane> groundFloor;

namespace {

ModelPreload preload;
std::vector<DecodedModel> decodedModels;
std::vector<std::string> filesAlreadyNamed;

bool AlreadyNamed(const std::string& file) {
  return std::find(filesAlreadyNamed.begin(), filesAlreadyNamed.end(), file) !=
         filesAlreadyNamed.end();
}

// Release order at exit: the snowman, the blocks and decorations, the board,
// the scenery, then the lettering and digits.
constexpr ModelGroup kReleaseOrder[] = {ModelGroup::Snowman, ModelGroup::Ground,
                                        ModelGroup::Decoration, ModelGroup::Board,
                                        ModelGroup::Scenery, ModelGroup::Screen,
                                        ModelGroup::Digit};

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

// A layer drawn untextured or from a file that was not read hides nothing.
LayerCover CoverOfDecoded(const DecodedModel& decoded) {
  if (!decoded.read || decoded.textures.size() != 1 || !decoded.textures[0]) return {};
  return CoverOf(decoded.file, *decoded.textures[0]);
}

// The background layers carry the largest textures by far.
ModelRequest RequestFor(ModelId id) {
  return {DataPath(ModelPath(id)), IsKeyed(id) ? kColorKeyMagenta : 0, LayerOf(id) != nullptr};
}

void LoadModels() {
  std::vector<DecodedModel> ready = std::exchange(DecodedCatalogueModels(), {});
  for (size_t i = 0; i < std::size(kModelSlots); ++i) {
    const ModelSlot& slot = kModelSlots[i];
    const bool layer = LayerOf(slot.id) != nullptr;
    const LayerCover cover = layer ? CoverOfDecoded(ready[i]) : LayerCover{};
    if (groundFloor && ModelGroupOf(slot.id) == ModelGroup::Ground)
      DropTrianglesBelow(ready[i].file.mesh, *groundFloor);
    // The background layers are read from their first mip level only
    // (render/background_layers.cpp); their smaller levels would cost
    // start-up time and memory for nothing.
    UploadModel(RequestFor(slot.id).file.c_str(), std::move(ready[i]), *slot.model, layer ? 1 : 0);
    slot.model->cover = cover;
  }
}

// A file already named keeps the silent buffer the handle starts with.
void LoadGameSound(SoundBuffer*& handle, const char* file) {
  const std::string path = DataPath(file);
  if (!AlreadyNamed(path)) LoadSound(handle, path.c_str());
}

}  // namespace

std::vector<DecodedModel>& DecodedCatalogueModels() {
  if (decodedModels.empty()) decodedModels = preload.TakeAll();
  for (size_t i = decodedModels.size(); i < std::size(kModelSlots); ++i) {
    const ModelRequest request = RequestFor(kModelSlots[i].id);
    decodedModels.push_back(DecodeModel(request.file.c_str(), request.colorKey));
  }
  return decodedModels;
}

void SetFilesAlreadyNamed(std::vector<std::string> files) { filesAlreadyNamed = std::move(files); }

void LoadGameSounds() {
  LoadGameSound(bgmSound, kBgmFile);
  LoadGameSound(jumpSound, kJumpSoundFile);
  LoadGameSound(sadSound, kSadSoundFile);
}

void StartAssetPreload() {
  std::vector<ModelRequest> requests;
  for (const ModelSlot& slot : kModelSlots) requests.push_back(RequestFor(slot.id));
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
  for (ModelGroup group : kReleaseOrder)
    for (const ModelSlot& slot : kModelSlots)
      if (ManifestEntry(slot.id).group == group) ReleaseModel(*slot.model);
  if (cloudTexture != 0) device->ReleaseTexture(cloudTexture);
  cloudTexture = 0;
  decodedModels.clear();
  filesAlreadyNamed.clear();
}

bool MaterialFolderExists() {
  std::error_code error;
  return std::filesystem::is_directory(DataPath("Material"), error);
}
