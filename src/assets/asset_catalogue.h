// Every asset the game shows, loaded once on the first frame and released at
// exit. The slots are plain records the drawing reads directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/mesh_model.h"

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

constexpr int kModelCount = 43;
constexpr const char* kCloudTextureFile = "Material/Texture/Stage/Cloud.bmp";
constexpr int kCloudTextureSize = 128;
// Music, jump, game over: the files of bgmSound, jumpSound and sadSound.
constexpr const char* kSoundFiles[3] = {"Material/Sound/BGM.wav", "Material/Sound/Jump.wav",
                                        "Material/Sound/Kanashii.wav"};

struct ModelEntry {
  const char* file;  // inside the data folder
  MeshModel* slot;
  bool keyed;  // mountain and snow layers are cut out by the colour key
};
// Every model, in the order InitGame loads them.
std::span<const ModelEntry> CatalogueModels();
// Every model read and decoded, in CatalogueModels order: what the preload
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
