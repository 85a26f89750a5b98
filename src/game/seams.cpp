/*
 * Defines the defaults behind the game's shared hooks: every key reads as up, sounds go to silent
 * buffers, no ground meshes are loaded and no scene is placed.
 */
#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/ground_meshes.h"
#include "game/scene_hook.h"

namespace {

bool NoKeyDown(GameKey) { return false; }

SilentSoundBuffer silentBgm, silentJump, silentSad;

}  // namespace

KeyDownFunction isKeyDown = NoKeyDown;

SoundBuffer* bgmSound = &silentBgm;
SoundBuffer* jumpSound = &silentJump;
SoundBuffer* sadSound = &silentSad;

const CollisionMesh* groundMeshes[5] = {};

void (*placeScene)() = nullptr;
