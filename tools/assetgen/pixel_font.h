// The game's one lettering: a blocky 5 x 7 pixel font, used both for the 3D
// text models (one extruded block per pixel) and for text painted into
// textures.
#pragma once

#include <array>
#include <string_view>

namespace assetgen {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;  // one empty column between letters

// Row 0 is the top row; '#' marks a filled pixel. Unknown characters are blank.
using Glyph = std::array<std::string_view, kGlyphHeight>;
const Glyph& GlyphFor(char c);

// Pixel columns taken by a line of text, without trailing spacing.
int TextColumns(std::string_view text);

// Calls fn(column, row) for every filled pixel of the text, row 0 at the top.
template <typename Fn>
void ForEachPixel(std::string_view text, Fn&& fn) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = GlyphFor(text[i]);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (g[row][col] == '#') fn(static_cast<int>(i) * kGlyphAdvance + col, row);
      }
    }
  }
}

}  // namespace assetgen
