// The 43 models of the game, built in code. Each path is relative to the
// game folder and spelled as the game's catalogue spells it.
#pragma once

#include <string>
#include <vector>

#include "mesh_builder.h"

namespace assetgen {

struct GeneratedModel {
  std::string path;  // e.g. "Material/Snowman/Body.x"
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
