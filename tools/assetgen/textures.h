// Every texture of the game, painted in code. Models name them by paths
// relative to the game folder (the folder that holds Material).
#pragma once

#include <string>
#include <string_view>

namespace assetgen {

// "Material/Texture/Stage/<file>".
std::string StageTexture(std::string_view file);

// Ground atlases, one per scenery theme: three square tiles stacked top to
// bottom (the top face, the upper two units of a side with the surface's lip,
// and plain side that repeats downwards).
constexpr int kGroundTiles = 3;
constexpr int kGroundTileTexels = 128;  // each tile is square
std::string_view GroundTexture(int theme);

constexpr std::string_view kLeavesTexture = "Leaves.png";
constexpr std::string_view kSnowyFirTexture = "SnowyFir.png";
constexpr std::string_view kBoardTexture = "Board.png";
constexpr std::string_view kCloudTexture = "Cloud.bmp";

// The ground, tree, board and cloud textures, into root/Material/Texture/Stage.
// False when a file cannot be written.
bool WritePropTextures(const std::string& root);
// The sky, mountain, sea and snow textures of the background layers.
bool WriteLayerTextures(const std::string& root);

}  // namespace assetgen
