// Every asset the game shows, loaded once on the first frame and released at
// exit. The slots are plain records the drawing reads directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "assets/mesh_model.h"
#include "assets/mesh_trim.h"

extern MeshModel bodyModel, leftHandModel, rightHandModel, noseModel, mufflerModel, bucketModel;
extern MeshModel title1Model, title2Model, pushModel, enterModel, gameOverModel;
extern MeshModel meterModel, hiScoreLabelModel, scoreLabelModel;
extern MeshModel boardModel;
extern MeshModel skyModel, bg1Mountain1Model, bg1Mountain2Model, bg2SkyModel, bg2MountainModel;
extern MeshModel bg3SeaModel, bg4SkyModel, bg4MountainModel, bg4SnowModel;
// Entry d draws the digit d.
extern MeshModel digitModels[10];
// By ground kind 1..4; entry 0 (a gap) stays empty.
extern MeshModel groundModels[5];
// By decoration kind 1..6; entries 0 (a free slot) and 5 stay empty.
extern MeshModel decorationModels[7];
// The cloud billboard; when its file is missing a fully transparent stand-in,
// so the additive clouds add nothing.
extern TextureHandle cloudTexture;

// The slot each model of the manifest loads into, in loading order.
struct ModelSlot {
  ModelId id;
  MeshModel* model;
};
inline constexpr ModelSlot kModelSlots[] = {
    {ModelId::Body, &bodyModel},
    {ModelId::LeftHand, &leftHandModel},
    {ModelId::RightHand, &rightHandModel},
    {ModelId::Nose, &noseModel},
    {ModelId::Muffler, &mufflerModel},
    {ModelId::Bucket, &bucketModel},
    {ModelId::Title1, &title1Model},
    {ModelId::Title2, &title2Model},
    {ModelId::Push, &pushModel},
    {ModelId::Enter, &enterModel},
    {ModelId::Meter, &meterModel},
    {ModelId::HiScoreLabel, &hiScoreLabelModel},
    {ModelId::ScoreLabel, &scoreLabelModel},
    {ModelId::GameOver, &gameOverModel},
    {ModelId::Digit0, &digitModels[0]},
    {ModelId::Digit1, &digitModels[1]},
    {ModelId::Digit2, &digitModels[2]},
    {ModelId::Digit3, &digitModels[3]},
    {ModelId::Digit4, &digitModels[4]},
    {ModelId::Digit5, &digitModels[5]},
    {ModelId::Digit6, &digitModels[6]},
    {ModelId::Digit7, &digitModels[7]},
    {ModelId::Digit8, &digitModels[8]},
    {ModelId::Digit9, &digitModels[9]},
    {ModelId::Tulip1, &decorationModels[1]},
    {ModelId::Tulip2, &decorationModels[2]},
    {ModelId::Tulip3, &decorationModels[3]},
    {ModelId::Tree, &decorationModels[4]},
    {ModelId::Tree2, &decorationModels[6]},
    {ModelId::Board, &boardModel},
    {ModelId::Ground1, &groundModels[1]},
    {ModelId::Ground2, &groundModels[2]},
    {ModelId::Ground3, &groundModels[3]},
    {ModelId::Ground4, &groundModels[4]},
    {ModelId::Sky, &skyModel},
    {ModelId::BG1Mountain1, &bg1Mountain1Model},
    {ModelId::BG1Mountain2, &bg1Mountain2Model},
    {ModelId::BG2Sky, &bg2SkyModel},
    {ModelId::BG2Mountain, &bg2MountainModel},
    {ModelId::BG3Sea, &bg3SeaModel},
    {ModelId::BG4Sky, &bg4SkyModel},
    {ModelId::BG4Mountain, &bg4MountainModel},
    {ModelId::BG4Snow, &bg4SnowModel},
};
static_assert(std::size(kModelSlots) == kModelCount && InIdOrder(kModelSlots));

constexpr MeshModel& SlotOf(ModelId id) { return *kModelSlots[static_cast<size_t>(id)].model; }

// Every model read and decoded, in kModelSlots order: what the preload
// made (waiting for it), or, without one, read here. Kept for InitGame, which
// takes them; a start-up check looks at them first.
std::vector<DecodedModel>& DecodedCatalogueModels();
// Files that a start-up check has named to the player already and that will
// not be used: the loading frame goes straight to their stand-ins (no
// clouds, a silent buffer) without naming them again.
void SetFilesAlreadyNamed(std::vector<std::string> files);

// Creates the game's three sound buffers into bgmSound, jumpSound and
// sadSound, in that order, with the sound library.
void LoadGameSounds();
// What InitGame calls for the sounds: LoadGameSounds, or a test's stand-in.
// Null keeps the silent buffers.
extern void (*loadGameSounds)();
// InitGame's last step: the program installs its per-frame function here.
// Null does nothing.
extern void (*afterInitGame)();
// When set, seeds the random generator instead of the clock, so a scripted run
// lays the same course every time.
extern std::optional<uint32_t> randomSeedOverride;
// When set, the course blocks are drawn without their triangles that lie
// wholly below it, in a block's own frame: the program sets the floor of its
// camera's view. Their collision meshes keep every triangle.
extern std::optional<FloorPlane> groundFloor;

// Starts reading and decoding every model and its textures on worker
// threads, for the first frame to find ready; the program calls it before it
// opens its window. Without it, InitGame reads everything itself.
void StartAssetPreload();

// The first frame: loads every model, the sounds and the cloud texture, seeds
// the random generator, starts a new game, then calls afterInitGame. Draws
// nothing.
void InitGame();
// Releases every model and the cloud texture. Safe whatever the load left.
void ReleaseAssets();
// Whether the asset folder is in the working directory, where the game looks.
bool MaterialFolderExists();
