// Every file the game reads from its data folder, named in this one place:
// the models, the background layers and where they stand, the cloud and the
// sounds. The catalogue loads by these tables, the drawing places the layers
// by them, the generator writes exactly these files and the tests walk them,
// so a file renamed or added here reaches all four at once.
//
// Plain constants only: the generator reads this header without linking any
// of the game.
#pragma once

#include <cstddef>
#include <iterator>

// One per model file, in loading order.
enum class ModelId {
  Body, LeftHand, RightHand, Nose, Muffler, Bucket,
  Title1, Title2, Push, Enter, Meter, HiScoreLabel, ScoreLabel, GameOver,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Tulip1, Tulip2, Tulip3, Tree, Tree2, Board,
  Ground1, Ground2, Ground3, Ground4,
  Sky, BG1Mountain1, BG1Mountain2, BG2Sky, BG2Mountain, BG3Sea, BG4Sky, BG4Mountain, BG4Snow,
};

// What a model shows; the models are released group by group.
enum class ModelGroup { Snowman, Screen, Digit, Decoration, Board, Ground, Scenery };

struct ManifestModel {
  ModelId id;
  ModelGroup group;
  const char* file;  // relative to the data folder
};

constexpr ManifestModel kManifestModels[] = {
    {ModelId::Body, ModelGroup::Snowman, "Material/Snowman/Body.x"},
    {ModelId::LeftHand, ModelGroup::Snowman, "Material/Snowman/Hand_L.x"},
    {ModelId::RightHand, ModelGroup::Snowman, "Material/Snowman/Hand_R.x"},
    {ModelId::Nose, ModelGroup::Snowman, "Material/Snowman/Noze.x"},
    {ModelId::Muffler, ModelGroup::Snowman, "Material/Snowman/Muffler.x"},
    {ModelId::Bucket, ModelGroup::Snowman, "Material/Snowman/Bucket.x"},
    {ModelId::Title1, ModelGroup::Screen, "Material/Screen/Title1.x"},
    {ModelId::Title2, ModelGroup::Screen, "Material/Screen/Title2.x"},
    {ModelId::Push, ModelGroup::Screen, "Material/Screen/Push.x"},
    {ModelId::Enter, ModelGroup::Screen, "Material/Screen/Enter.x"},
    {ModelId::Meter, ModelGroup::Screen, "Material/Score/Meter.x"},
    {ModelId::HiScoreLabel, ModelGroup::Screen, "Material/Score/HiScore_mj.x"},
    {ModelId::ScoreLabel, ModelGroup::Screen, "Material/Score/Score_mj.x"},
    {ModelId::GameOver, ModelGroup::Screen, "Material/Screen/GameOver.x"},
    {ModelId::Digit0, ModelGroup::Digit, "Material/Score/No_0.x"},
    {ModelId::Digit1, ModelGroup::Digit, "Material/Score/No_1.x"},
    {ModelId::Digit2, ModelGroup::Digit, "Material/Score/No_2.x"},
    {ModelId::Digit3, ModelGroup::Digit, "Material/Score/No_3.x"},
    {ModelId::Digit4, ModelGroup::Digit, "Material/Score/No_4.x"},
    {ModelId::Digit5, ModelGroup::Digit, "Material/Score/No_5.x"},
    {ModelId::Digit6, ModelGroup::Digit, "Material/Score/No_6.x"},
    {ModelId::Digit7, ModelGroup::Digit, "Material/Score/No_7.x"},
    {ModelId::Digit8, ModelGroup::Digit, "Material/Score/No_8.x"},
    {ModelId::Digit9, ModelGroup::Digit, "Material/Score/No_9.x"},
    {ModelId::Tulip1, ModelGroup::Decoration, "Material/Stage/Tulip1.x"},
    {ModelId::Tulip2, ModelGroup::Decoration, "Material/Stage/Tulip2.x"},
    {ModelId::Tulip3, ModelGroup::Decoration, "Material/Stage/Tulip3.x"},
    {ModelId::Tree, ModelGroup::Decoration, "Material/Stage/Tree.x"},
    {ModelId::Tree2, ModelGroup::Decoration, "Material/Stage/Tree2.x"},
    {ModelId::Board, ModelGroup::Board, "Material/Stage/borad.x"},
    {ModelId::Ground1, ModelGroup::Ground, "Material/Stage/kusaari.x"},
    {ModelId::Ground2, ModelGroup::Ground, "Material/Stage/Akatuti.x"},
    {ModelId::Ground3, ModelGroup::Ground, "Material/Stage/Sand.x"},
    {ModelId::Ground4, ModelGroup::Ground, "Material/Stage/Ice.x"},
    {ModelId::Sky, ModelGroup::Scenery, "Material/Stage/Sky.x"},
    {ModelId::BG1Mountain1, ModelGroup::Scenery, "Material/Stage/BG1_Mountain1.x"},
    {ModelId::BG1Mountain2, ModelGroup::Scenery, "Material/Stage/BG1_Mountain2.x"},
    {ModelId::BG2Sky, ModelGroup::Scenery, "Material/Stage/BG2_Sky.x"},
    {ModelId::BG2Mountain, ModelGroup::Scenery, "Material/Stage/BG2_Mountain.x"},
    {ModelId::BG3Sea, ModelGroup::Scenery, "Material/Stage/BG3_Sea.x"},
    {ModelId::BG4Sky, ModelGroup::Scenery, "Material/Stage/BG4_Sky.x"},
    {ModelId::BG4Mountain, ModelGroup::Scenery, "Material/Stage/BG4_Mountain.x"},
    {ModelId::BG4Snow, ModelGroup::Scenery, "Material/Stage/BG4_Snow.x"},
};
constexpr int kModelCount = static_cast<int>(std::size(kManifestModels));

// Entries sit at their id's position, so a lookup by id is an index.
template <typename Table>
constexpr bool InIdOrder(const Table& table) {
  int index = 0;
  for (const auto& entry : table)
    if (static_cast<int>(entry.id) != index++) return false;
  return true;
}
static_assert(InIdOrder(kManifestModels));

constexpr const ManifestModel& ManifestEntry(ModelId id) {
  return kManifestModels[static_cast<size_t>(id)];
}
constexpr const char* ModelPath(ModelId id) { return ManifestEntry(id).file; }
// The model of digit d (0..9), of ground kind k (1..4).
constexpr ModelId DigitModel(int d) { return static_cast<ModelId>(static_cast<int>(ModelId::Digit0) + d); }
constexpr ModelId GroundModel(int kind) {
  return static_cast<ModelId>(static_cast<int>(ModelId::Ground1) + kind - 1);
}

// The scenery behind the course, by theme and from the farthest to the
// nearest. Each layer model is 2 units wide (x -1 to 1), drawn scaled by
// `scale` about its origin at (.., y, z), in two copies 2 * scale apart, so
// that the copies tile without a seam.
struct BackgroundLayer {
  int theme;
  ModelId model;
  const char* texture;  // relative to the data folder
  float y, z, scale;
  bool keyed;  // see-through where the texture holds the key colour
};

constexpr BackgroundLayer kBackgroundLayers[] = {
    {0, ModelId::Sky, "Material/Texture/Stage/BG1_Sky.png", 41, 150, 250, false},
    {0, ModelId::BG1Mountain2, "Material/Texture/Stage/BG1_Mountain2.png", -5, 100, 130, true},
    {0, ModelId::BG1Mountain1, "Material/Texture/Stage/BG1_Mountain1.png", -15.5f, 50, 100, true},
    {1, ModelId::BG2Sky, "Material/Texture/Stage/BG2_Sky.png", 50, 100, 250, false},
    {1, ModelId::BG2Mountain, "Material/Texture/Stage/BG2_Mountain.png", -8, 50, 100, true},
    {2, ModelId::BG3Sea, "Material/Texture/Stage/BG3_Sea.png", 10, 50, 250, false},
    {3, ModelId::BG4Sky, "Material/Texture/Stage/BG4_Sky.png", 41, 150, 250, false},
    {3, ModelId::BG4Mountain, "Material/Texture/Stage/BG4_Mountain.png", 2, 100, 130, true},
    {3, ModelId::BG4Snow, "Material/Texture/Stage/BG4_Snow.png", -20, 50, 100, true},
};

constexpr float LayerPeriod(const BackgroundLayer& layer) { return 2 * layer.scale; }

// The layer a model is drawn as; null for a model that is no layer.
constexpr const BackgroundLayer* LayerOf(ModelId id) {
  for (const BackgroundLayer& layer : kBackgroundLayers)
    if (layer.model == id) return &layer;
  return nullptr;
}

constexpr ModelGroup ModelGroupOf(ModelId id) {
  for (const ManifestModel& model : kManifestModels)
    if (model.id == id) return model.group;
  return ModelGroup::Scenery;
}

// Models whose texture is cut out by the key colour as it loads.
constexpr bool IsKeyed(ModelId id) {
  const BackgroundLayer* layer = LayerOf(id);
  return layer != nullptr && layer->keyed;
}

// The clouds' billboard, loaded on its own rather than named by a model.
constexpr const char* kCloudTextureFile = "Material/Texture/Stage/Cloud.bmp";
constexpr int kCloudTextureSize = 128;

// The three sounds, in the order the game creates their buffers.
constexpr const char* kBgmFile = "Material/Sound/BGM.wav";
constexpr const char* kJumpSoundFile = "Material/Sound/Jump.wav";
constexpr const char* kSadSoundFile = "Material/Sound/Kanashii.wav";
constexpr const char* kSoundFiles[] = {kBgmFile, kJumpSoundFile, kSadSoundFile};
