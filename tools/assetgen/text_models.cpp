// 3D lettering: every pixel of the 5 x 7 font becomes a block, its front on
// the -z side facing the camera, read left to right along +x. Only the sides
// that border an empty pixel are built. Seen from below and aside, the block
// sides fill a glyph's one-pixel corner notches back in (an O turns into a D),
// so outer corners are bevelled: an empty pixel between two filled ones,
// around a corner that is open, gets the half of it on their side.
#include <string>
#include <string_view>

#include "models.h"
#include "pixel_font.h"

namespace assetgen {
namespace {

struct Lettering {
  Rgba face, side;
  float pixel;  // edge of one font pixel in model units
};

bool Filled(std::string_view text, int col, int row) {
  if (col < 0 || row < 0 || row >= kGlyphHeight) return false;
  const size_t letter = static_cast<size_t>(col / kGlyphAdvance);
  const int inner = col % kGlyphAdvance;
  if (letter >= text.size() || inner >= kGlyphWidth) return false;
  return GlyphFor(text[letter])[row][inner] == '#';
}

struct Cell {
  float x0, y0, x1, y1;  // model x and y of a font pixel's edges
};

// Fills the half of empty cell c on the side of its corner (dx, dy), rows
// counting downwards, with a slanted side along the cell's diagonal.
void AddBevel(MeshBuilder& m, const Cell& c, int dx, int dy, float z0, float z1, int face, int side) {
  const float cx = dx < 0 ? c.x0 : c.x1, cy = dy < 0 ? c.y1 : c.y0;
  const float ox = dx < 0 ? c.x1 : c.x0, oy = dy < 0 ? c.y0 : c.y1;
  const V3 corner{cx, cy, z0}, alongX{ox, cy, z0}, alongY{cx, oy, z0};
  const V3 depth{0, 0, z1 - z0};
  m.AddTriangleFacing(corner, alongX, alongY, {0, 0, -1}, face);
  m.AddTriangleFacing(corner + depth, alongX + depth, alongY + depth, {0, 0, 1}, face);
  const V3 outward{static_cast<float>(-dx), static_cast<float>(dy), 0};
  m.AddQuadFacing(alongX, alongX + depth, alongY + depth, alongY, outward, side);
}

void AddBevels(MeshBuilder& m, std::string_view text, float left, float p, int face, int side) {
  const float z0 = -0.6f * p, z1 = 0.6f * p;
  for (int col = 0; col < TextColumns(text); ++col) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      if (Filled(text, col, row)) continue;
      const float x0 = left + col * p, y1 = (kGlyphHeight / 2.0f - row) * p;
      const Cell cell{x0, y1 - p, x0 + p, y1};
      for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) {
          if (Filled(text, col + dx, row) && Filled(text, col, row + dy) &&
              !Filled(text, col + dx, row + dy)) {
            AddBevel(m, cell, dx, dy, z0, z1, face, side);
          }
        }
      }
    }
  }
}

// left: model x of the text's left edge. Rows are centred on y = 0.
MeshBuilder Text(std::string_view text, const Lettering& look, float left) {
  MeshBuilder m;
  const int face = m.AddMaterial(Lit(look.face, 0.4f));
  const int side = m.AddMaterial(Lit(look.side, 0.45f));
  const float p = look.pixel, z0 = -0.6f * p, z1 = 0.6f * p;
  ForEachPixel(text, [&](int col, int row) {
    const float x0 = left + col * p, x1 = x0 + p;
    const float y1 = (kGlyphHeight / 2.0f - row) * p, y0 = y1 - p;
    m.AddQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, face);
    m.AddQuad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, face);
    if (!Filled(text, col, row - 1)) m.AddQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, side);
    if (!Filled(text, col, row + 1)) m.AddQuad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, side);
    if (!Filled(text, col - 1, row)) m.AddQuad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, side);
    if (!Filled(text, col + 1, row)) m.AddQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, side);
  });
  AddBevels(m, text, left, p, face, side);
  return m;
}

MeshBuilder Centred(std::string_view text, const Lettering& look) {
  return Text(text, look, -TextColumns(text) * look.pixel / 2);
}

constexpr Lettering kTitle{{1.0f, 0.78f, 0.2f, 1}, {0.85f, 0.3f, 0.12f, 1}, 0.36f};
constexpr Lettering kPrompt{{1.0f, 1.0f, 1.0f, 1}, {0.2f, 0.45f, 0.9f, 1}, 0.3f};
constexpr Lettering kGameOver{{1.0f, 0.3f, 0.25f, 1}, {0.55f, 0.1f, 0.12f, 1}, 0.25f};
constexpr Lettering kLabel{{1.0f, 0.9f, 0.35f, 1}, {0.7f, 0.4f, 0.1f, 1}, 0.09f};
constexpr Lettering kNumber{{1.0f, 1.0f, 1.0f, 1}, {0.25f, 0.35f, 0.6f, 1}, 0.15f};

// The title is one word centred on x = 0 when the two halves stand at their
// places, x -6 and x 4.
constexpr std::string_view kTitleWord = "QUILLANE";
constexpr size_t kTitleSplit = 4;
constexpr float kTitle1X = -6, kTitle2X = 4;

}  // namespace

std::vector<GeneratedModel> TextModels() {
  std::vector<GeneratedModel> out;
  const float wordLeft = -TextColumns(kTitleWord) * kTitle.pixel / 2;
  const float secondLeft = wordLeft + static_cast<float>(kTitleSplit * kGlyphAdvance) * kTitle.pixel;
  out.push_back({"Material/Screen/Title1.x", Text(kTitleWord.substr(0, kTitleSplit), kTitle, wordLeft - kTitle1X)});
  out.push_back({"Material/Screen/Title2.x", Text(kTitleWord.substr(kTitleSplit), kTitle, secondLeft - kTitle2X)});
  out.push_back({"Material/Screen/Push.x", Centred("PUSH", kPrompt)});
  out.push_back({"Material/Screen/Enter.x", Centred("ENTER", kPrompt)});
  out.push_back({"Material/Screen/GameOver.x", Centred("GAME OVER", kGameOver)});
  out.push_back({"Material/Score/Meter.x", Centred("m", kNumber)});
  out.push_back({"Material/Score/HiScore_mj.x", Centred("HI-SCORE", kLabel)});
  out.push_back({"Material/Score/Score_mj.x", Centred("SCORE", kLabel)});
  for (char d = '0'; d <= '9'; ++d) {
    out.push_back({"Material/Score/No_" + std::string(1, d) + ".x", Centred(std::string_view(&d, 1), kNumber)});
  }
  return out;
}

}  // namespace assetgen
