// The models of the game, built in code, one for each model of the asset
// manifest (assets/asset_manifest.h), which names their files.
#pragma once

#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "mesh_builder.h"

namespace assetgen {

struct GeneratedModel {
  ModelId id;
  MeshBuilder mesh;
};

// The six snowman parts; the body's origin is one unit above its bottom and
// it runs towards -z. Each part sits around the origin the game places it at.
std::vector<GeneratedModel> SnowmanModels();
// Ground blocks, tulips, trees and the board.
std::vector<GeneratedModel> StageModels();
// Title, prompts, labels, game over, the meter sign and the digits.
std::vector<GeneratedModel> TextModels();
// The skies, mountains, sea and snow behind the course.
std::vector<GeneratedModel> LayerModels();

// A round stick between two points (arms, stems, tails).
void AddStick(MeshBuilder& m, V3 from, V3 to, float radius, int sides, int material);

}  // namespace assetgen
