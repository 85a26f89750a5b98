// 3D lettering: every pixel of the 5 x 7 font becomes a block, its front on
// the -z side facing the camera, read left to right along +x. Only the sides
// that border an empty pixel are built. Seen from below and aside, the block
// sides fill a glyph's one-pixel corner notches back in (an O turns into a D),
// so outer corners are bevelled: an empty pixel between two filled ones,
// around a corner that is open, gets the half of it on their side.
#include <string>
#include <string_view>
#include <vector>

#include "models.h"
#include "pixel_font.h"

namespace assetgen {
namespace {

struct Lettering {
  Rgba face, side;
  float pixel;  // edge of one font pixel in model units
  // A dark plate behind the letters, this many font pixels wider on every
  // side, so they read on any sky; 0 for none.
  float rim = 0;
  Rgba rimColour{};
};

// The plate stands this far behind the letters' fronts (in font pixels):
// the fronts and a little of their sides stay in front of it.
constexpr float kRimSetBack = 0.35f;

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

// Model x and y of a font pixel's edges. Every edge is computed the same way
// wherever it is used, so that faces meeting there meet exactly.
struct Grid {
  float left, p;
  float X0(int col) const { return left + col * p; }
  float X1(int col) const { return X0(col) + p; }
  float Y1(int row) const { return (kGlyphHeight / 2.0f - row) * p; }
  float Y0(int row) const { return Y1(row) - p; }
};

// Rectangles of filled pixels that together cover one letter, each grown
// right as far as it goes and then down as far as its whole width goes.
struct Block {
  int col0, row0, col1, row1;  // inclusive
};

std::vector<Block> LetterBlocks(std::string_view text, int first) {
  std::vector<Block> blocks;
  bool taken[kGlyphHeight][kGlyphWidth] = {};
  const auto free = [&](int c, int r) { return Filled(text, first + c, r) && !taken[r][c]; };
  for (int r = 0; r < kGlyphHeight; ++r) {
    for (int c = 0; c < kGlyphWidth; ++c) {
      if (!free(c, r)) continue;
      int c1 = c;
      while (c1 + 1 < kGlyphWidth && free(c1 + 1, r)) ++c1;
      int r1 = r;
      const auto rowFree = [&](int row) {
        for (int k = c; k <= c1; ++k) {
          if (!free(k, row)) return false;
        }
        return true;
      };
      while (r1 + 1 < kGlyphHeight && rowFree(r1 + 1)) ++r1;
      for (int rr = r; rr <= r1; ++rr) {
        for (int k = c; k <= c1; ++k) taken[rr][k] = true;
      }
      blocks.push_back({first + c, r, first + c1, r1});
    }
  }
  return blocks;
}

// The sides of one letter: each run of pixel edges that face an empty pixel
// in one direction along one line becomes one quad.
void AddLetterSides(MeshBuilder& m, std::string_view text, int first, const Grid& g, float z0, float z1,
                    int side) {
  const auto open = [&](int col, int row, int dc, int dr) {
    return Filled(text, col, row) && !Filled(text, col + dc, row + dr);
  };
  for (int row = 0; row < kGlyphHeight; ++row) {  // tops and bottoms: runs along a row
    for (int dr : {-1, 1}) {
      for (int c = first; c < first + kGlyphWidth; ++c) {
        if (!open(c, row, 0, dr)) continue;
        int c1 = c;
        while (c1 + 1 < first + kGlyphWidth && open(c1 + 1, row, 0, dr)) ++c1;
        const float x0 = g.X0(c), x1 = g.X1(c1);
        if (dr < 0) {
          const float y = g.Y1(row);
          m.AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, side);
        } else {
          const float y = g.Y0(row);
          m.AddQuad({x0, y, z1}, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, side);
        }
        c = c1;
      }
    }
  }
  for (int col = first; col < first + kGlyphWidth; ++col) {  // left and right: runs down a column
    for (int dc : {-1, 1}) {
      for (int r = 0; r < kGlyphHeight; ++r) {
        if (!open(col, r, dc, 0)) continue;
        int r1 = r;
        while (r1 + 1 < kGlyphHeight && open(col, r1 + 1, dc, 0)) ++r1;
        const float y1 = g.Y1(r), y0 = g.Y0(r1);
        if (dc < 0) {
          const float x = g.X0(col);
          m.AddQuad({x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {x, y0, z0}, side);
        } else {
          const float x = g.X1(col);
          m.AddQuad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, side);
        }
        r = r1;
      }
    }
  }
}

// The rim: every rectangle of a letter's front, grown by the rim's width, on
// one plane behind the fronts. Where the grown rectangles overlap they are
// the same colour on the same plane.
void AddRim(MeshBuilder& m, std::string_view text, const Grid& g, float z, const Lettering& look) {
  const int rim = m.AddMaterial(Lit(look.rimColour, 0.5f));
  const float w = look.rim * g.p;
  for (size_t i = 0; i < text.size(); ++i) {
    for (const Block& b : LetterBlocks(text, static_cast<int>(i) * kGlyphAdvance)) {
      const float x0 = g.X0(b.col0) - w, x1 = g.X1(b.col1) + w, y1 = g.Y1(b.row0) + w, y0 = g.Y0(b.row1) - w;
      m.AddQuad({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, rim);
    }
  }
}

// left: model x of the text's left edge. Rows are centred on y = 0. Each
// letter's front and back are a few rectangles and its sides a few long
// strips, rather than a block per pixel.
MeshBuilder Text(std::string_view text, const Lettering& look, float left) {
  MeshBuilder m;
  const int face = m.AddMaterial(Lit(look.face, 0.4f));
  const int side = m.AddMaterial(Lit(look.side, 0.45f));
  const Grid g{left, look.pixel};
  const float z0 = -0.6f * g.p, z1 = 0.6f * g.p;
  for (size_t i = 0; i < text.size(); ++i) {
    const int first = static_cast<int>(i) * kGlyphAdvance;
    for (const Block& b : LetterBlocks(text, first)) {
      const float x0 = g.X0(b.col0), x1 = g.X1(b.col1), y1 = g.Y1(b.row0), y0 = g.Y0(b.row1);
      m.AddQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, face);
      m.AddQuad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, face);
    }
    AddLetterSides(m, text, first, g, z0, z1, side);
  }
  AddBevels(m, text, left, g.p, face, side);
  if (look.rim > 0) AddRim(m, text, g, z0 + kRimSetBack * g.p, look);
  return m;
}

MeshBuilder Centred(std::string_view text, const Lettering& look) {
  return Text(text, look, -TextColumns(text) * look.pixel / 2);
}

constexpr Lettering kTitle{{1.0f, 0.78f, 0.2f, 1}, {0.85f, 0.3f, 0.12f, 1}, 0.36f};
constexpr Lettering kPrompt{{1.0f, 1.0f, 1.0f, 1}, {0.2f, 0.45f, 0.9f, 1}, 0.3f, 0.45f, {0.05f, 0.09f, 0.25f, 1}};
constexpr Lettering kGameOver{{1.0f, 0.25f, 0.22f, 1}, {0.55f, 0.1f, 0.12f, 1}, 0.25f, 0.45f, {0.16f, 0.04f, 0.06f, 1}};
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
  out.push_back({ModelId::Title1, Text(kTitleWord.substr(0, kTitleSplit), kTitle, wordLeft - kTitle1X)});
  out.push_back({ModelId::Title2, Text(kTitleWord.substr(kTitleSplit), kTitle, secondLeft - kTitle2X)});
  out.push_back({ModelId::Push, Centred("PUSH", kPrompt)});
  out.push_back({ModelId::Enter, Centred("ENTER", kPrompt)});
  out.push_back({ModelId::GameOver, Centred("GAME OVER", kGameOver)});
  out.push_back({ModelId::Meter, Centred("m", kNumber)});
  out.push_back({ModelId::HiScoreLabel, Centred("HI-SCORE", kLabel)});
  out.push_back({ModelId::ScoreLabel, Centred("SCORE", kLabel)});
  for (char d = '0'; d <= '9'; ++d) {
    out.push_back({DigitModel(d - '0'), Centred(std::string_view(&d, 1), kNumber)});
  }
  return out;
}

}  // namespace assetgen
