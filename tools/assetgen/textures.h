// Every texture of the game, painted in code. Models name them by paths
// relative to the game folder (the folder that holds Material).
#pragma once

#include <string>
#include <string_view>

#include "assets/asset_manifest.h"

namespace assetgen {

// "Material/Texture/Stage/<file>".
std::string StageTexture(std::string_view file);

// Each ground block shows three kinds of surface, each in its own texture so
// that no mip level of one ever filters in texels of another (the game
// samples with wrap addressing and a full box-filtered mip chain):
//  - Top: the surface seen from above; tiles in both directions.
//  - Edge: the upper two units of a side, where the surface's lip hangs over
//    the body. Only the upper half of the image is mapped; the lower half is
//    its mirror image, so that at every mip level a wrapped read past either
//    edge of the mapped half meets the same texels as a clamped one would.
//  - Body: plain side that repeats downwards; tiles in both directions and
//    continues the bottom row of the edge texture.
enum class GroundPart { Top, Edge, Body };
constexpr int kGroundTileTexels = 128;  // each part is this many texels square
constexpr float kGroundEdgeMappedV = 0.5f;  // the edge texture's mapped rows, v 0 to this
std::string GroundTexture(int theme, GroundPart part);

constexpr std::string_view kLeavesTexture = "Leaves.png";
constexpr std::string_view kSnowyFirTexture = "SnowyFir.png";
constexpr std::string_view kBoardTexture = "Board.png";

// The ground, tree, board and cloud textures, into root/Material/Texture/Stage.
// False when a file cannot be written.
bool WritePropTextures(const std::string& root);
// The sky, mountain, sea and snow textures of the background layers.
bool WriteLayerTextures(const std::string& root);
struct Image;
// The texture of one background layer, by its model (layers.h).
Image LayerTexture(ModelId model);

}  // namespace assetgen
