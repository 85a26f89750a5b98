// 3D lettering: every pixel of the 5 x 7 font becomes a block, its front on
// the -z side facing the camera, read left to right along +x. Only the sides
// that border an empty pixel are built.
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
