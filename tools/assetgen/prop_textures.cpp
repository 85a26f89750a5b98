// Textures of the things that stand in the scene: ground, trees, the board
// and the cloud.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "image.h"
#include "pixel_font.h"
#include "assets/asset_manifest.h"
#include "textures.h"

namespace assetgen {

std::string StageTexture(std::string_view file) {
  return "Material/Texture/Stage/" + std::string(file);
}

std::string GroundTexture(int theme, GroundPart part) {
  static constexpr std::array<std::string_view, 4> kThemes{"Grass", "RedEarth", "Sand", "Ice"};
  static constexpr std::array<std::string_view, 3> kParts{"Top", "Edge", "Body"};
  return "Ground_" + std::string(kThemes[static_cast<size_t>(theme)]) + "_" +
         std::string(kParts[static_cast<size_t>(part)]) + ".png";
}

namespace {

constexpr int kTile = kGroundTileTexels;

struct GroundLook {
  Pixel topA, topB;    // the surface seen from above
  Pixel lipA, lipB;    // the surface's edge where it meets the side
  Pixel sideA, sideB;  // the block's body
  float strata;        // strength of horizontal layering in the body
  int lipRows;
  uint32_t seed;
};

// Each top is lit to about 1.2 times its texture and must stand out from
// the theme's scenery behind it: a yellow-green meadow before blue-green
// hills, golden dry grass before red mountains and an orange sky, pale sand
// before the sea, turquoise ice before white snow and pale blue mountains.
constexpr std::array<GroundLook, 4> kGroundLooks{{
    {{112, 190, 44}, {150, 214, 62}, {104, 182, 40}, {142, 208, 58}, {150, 104, 62}, {118, 80, 48}, 0.25f, 26, 11},
    {{186, 124, 36}, {210, 156, 56}, {192, 130, 40}, {214, 162, 62}, {178, 70, 48}, {146, 52, 38}, 0.45f, 14, 23},
    {{236, 212, 150}, {250, 230, 176}, {240, 218, 160}, {252, 236, 186}, {222, 190, 124}, {200, 166, 104}, 0.35f, 16, 37},
    {{64, 172, 196}, {100, 198, 218}, {70, 178, 200}, {108, 204, 222}, {70, 132, 200}, {50, 104, 178}, 0.2f, 20, 41},
}};

Pixel Body(const GroundLook& g, int x, int y) {
  const float n = Fractal(x / 16.0f, y / 16.0f, kTile / 16, 3, g.seed);
  const float band = 0.5f + 0.5f * std::sin(y * 2 * 3.14159265f * 4 / kTile + 3 * n);
  Pixel p = Mix(g.sideA, g.sideB, n);
  return Shade(p, 1.0f - g.strata * 0.3f * band);
}

Image GroundTop(const GroundLook& g) {
  Image img(kTile, kTile);
  Rng rng(g.seed);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      img.at(x, y) = Mix(g.topA, g.topB, Fractal(x / 16.0f, y / 16.0f, kTile / 16, 3, g.seed + 7));
    }
  }
  for (int i = 0; i < 220; ++i) {  // blades, pebbles or sparkles, by the palette
    const int x = rng.Below(kTile), y = rng.Below(kTile - 2);
    img.at(x, y) = Shade(img.at(x, y), 1.18f);
    img.at(x, y + 1) = Shade(img.at(x, y + 1), 0.85f);
  }
  return img;
}

Image GroundBody(const GroundLook& g) {
  Image img(kTile, kTile);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) img.at(x, y) = Body(g, x, y);
  }
  return img;
}

// The body with the lip hanging over it in soft scallops, above its own
// mirror image (see GroundPart::Edge).
Image GroundEdge(const GroundLook& g) {
  Image img(kTile, 2 * kTile);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) img.at(x, y) = Body(g, x, y);
  }
  for (int x = 0; x < kTile; ++x) {
    const float wave = TileNoise(x / 8.0f, 0.5f, kTile / 8, g.seed + 3);
    const int depth = g.lipRows + static_cast<int>(wave * 10);
    for (int y = 0; y < depth; ++y) {
      img.at(x, y) = Mix(g.lipB, g.lipA, static_cast<float>(y) / static_cast<float>(depth));
    }
    for (int y = depth; y < depth + 3; ++y) img.at(x, y) = Shade(img.at(x, y), 0.75f);
  }
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) img.at(x, 2 * kTile - 1 - y) = img.at(x, y);
  }
  return img;
}

Image GroundImage(int theme, GroundPart part) {
  const GroundLook& g = kGroundLooks[static_cast<size_t>(theme)];
  switch (part) {
    case GroundPart::Top:
      return GroundTop(g);
    case GroundPart::Edge:
      return GroundEdge(g);
    case GroundPart::Body:
      break;
  }
  return GroundBody(g);
}

// A crown of leaves: overlapping discs inside an egg shape, lit from the
// upper left. Outside the crown the texels are fully transparent.
Image Leaves() {
  Image img(256, 256, {54, 120, 40, 0});
  Rng rng(5);
  const Pixel dark{46, 118, 44, 255}, light{120, 196, 76, 255};
  for (int i = 0; i < 70; ++i) {
    const float angle = rng.Uniform(0, 6.2831853f), dist = std::sqrt(rng.Uniform(0, 1));
    const float cx = 128 + std::cos(angle) * dist * 88, cy = 120 + std::sin(angle) * dist * 96;
    const float r = rng.Uniform(18, 30);
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        if (x < 2 || y < 2 || x > 253 || y > 253) continue;
        const float dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > r * r) continue;
        const float lightness = std::clamp(0.55f - (dx + dy) / (2.5f * r) - (y - 120) / 400.0f, 0.0f, 1.0f);
        img.at(x, y) = Mix(dark, light, lightness);
      }
    }
  }
  return img;
}

// A fir of three tiers, each with snow lying on its upper edges.
Image SnowyFir() {
  Image img(256, 256, {40, 92, 60, 0});
  const Pixel needles{38, 96, 62, 255}, shadow{28, 72, 50, 255}, snow{246, 250, 255, 255};
  const int tops[3] = {4, 70, 136}, bottoms[3] = {100, 170, 250}, halfWidths[3] = {64, 92, 120};
  for (int t = 0; t < 3; ++t) {
    for (int y = tops[t]; y < bottoms[t]; ++y) {
      const float f = static_cast<float>(y - tops[t]) / static_cast<float>(bottoms[t] - tops[t]);
      for (int x = 0; x < 256; ++x) {
        const float jag = 6 * TileNoise(x / 6.0f, static_cast<float>(t), 64, 9);
        const float half = halfWidths[t] * f - jag;
        const float dx = std::abs(x - 127.5f);
        if (dx > half) continue;
        const bool onTop = half - dx < 12 * (1 - 0.7f * f) + jag || y - tops[t] < 8 + jag;
        img.at(x, y) = onTop ? snow : (x < 128 ? needles : shadow);
      }
    }
  }
  return img;
}

void PaintText(Image& img, std::string_view text, int left, int top, int scale, Pixel colour) {
  ForEachPixel(text, [&](int col, int row) {
    const int x = left + col * scale, y = top + row * scale;
    img.FillRect(x, y, x + scale, y + scale, colour);
  });
}

// The sign is read from the start of the course, where it is some 130
// pixels wide on a 640 x 480 screen: one font pixel must be close to two
// screen pixels, and the words must stand out hard from the wood. Each key
// is a dark key cap with a white name, each action dark on pale wood.
constexpr int kBoardWidth = 512, kBoardHeight = 256;
constexpr int kBoardFontScale = 7;  // texels per font pixel
constexpr int kKeyCapPadding = 7;
constexpr int kBoardWordGap = 22;

void PaintControl(Image& img, std::string_view key, std::string_view action, int top) {
  const int s = kBoardFontScale, p = kKeyCapPadding;
  const int capWidth = TextColumns("ENTER") * s + 2 * p;
  const int lineWidth = capWidth + kBoardWordGap + TextColumns("START") * s;
  const int left = (kBoardWidth - lineWidth) / 2;
  const int capHeight = kGlyphHeight * s + 2 * p;
  const Pixel capEdge{30, 26, 34, 255}, cap{58, 52, 66, 255};
  img.FillRect(left, top, left + capWidth, top + capHeight, capEdge);
  img.FillRect(left + 3, top + 3, left + capWidth - 3, top + capHeight - 3, cap);
  const int keyLeft = left + (capWidth - TextColumns(key) * s) / 2;
  PaintText(img, key, keyLeft, top + p, s, {255, 252, 240, 255});
  PaintText(img, action, left + capWidth + kBoardWordGap, top + p, s, {72, 36, 16, 255});
}

// Pale planks in a dark frame, and the two controls.
Image Board() {
  Image img(kBoardWidth, kBoardHeight);
  const Pixel woodA{224, 190, 136, 255}, woodB{240, 212, 164, 255}, frame{120, 74, 40, 255};
  constexpr int kFrame = 12;
  for (int y = 0; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) {
      const float grain = Fractal(x / 64.0f, y / 6.0f, 8, 2, 17);
      Pixel p = Mix(woodA, woodB, grain);
      if (y % 84 == 0) p = Shade(p, 0.85f);
      const bool edge = x < kFrame || y < kFrame || x >= kBoardWidth - kFrame || y >= kBoardHeight - kFrame;
      img.at(x, y) = edge ? Shade(frame, 0.85f + 0.3f * grain) : p;
    }
  }
  const int capHeight = kGlyphHeight * kBoardFontScale + 2 * kKeyCapPadding;
  const int gap = (kBoardHeight - 2 * kFrame - 2 * capHeight) / 3;
  PaintControl(img, "ENTER", "START", kFrame + gap);
  PaintControl(img, "SPACE", "JUMP", kFrame + 2 * gap + capHeight);
  return img;
}

// Soft puffs on black that fade out before the border: the cloud is added to
// what lies behind it, so black adds nothing.
Image Cloud() {
  Image img(128, 128, {0, 0, 0, 255});
  struct Puff {
    float x, y, r;
  };
  constexpr Puff kPuffs[] = {{64, 70, 26}, {42, 76, 18}, {86, 76, 19}, {54, 56, 20}, {76, 58, 18}, {26, 82, 11}, {102, 82, 11}};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      float density = 0;
      for (const Puff& p : kPuffs) {
        const float d2 = ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y)) / (p.r * p.r);
        density += std::exp(-d2 * 1.4f);
      }
      const float edge = std::min({x, y, 127 - x, 127 - y}) / 12.0f;
      const float v = std::min(density, 1.0f) * std::min(edge, 1.0f);
      const float shade = 1.0f - 0.12f * std::max(0.0f, (y - 64.0f) / 64.0f);
      const auto c = static_cast<uint8_t>(std::clamp(v * shade * 240.0f, 0.0f, 255.0f));
      img.at(x, y) = {c, c, c, 255};
    }
  }
  return img;
}

}  // namespace

bool WritePropTextures(const std::string& root) {
  const std::string dir = root + "/";
  bool ok = true;
  for (int theme = 0; theme < 4; ++theme) {
    for (GroundPart part : {GroundPart::Top, GroundPart::Edge, GroundPart::Body}) {
      ok &= WritePng(dir + StageTexture(GroundTexture(theme, part)), GroundImage(theme, part));
    }
  }
  ok &= WritePng(dir + StageTexture(kLeavesTexture), Leaves());
  ok &= WritePng(dir + StageTexture(kSnowyFirTexture), SnowyFir());
  ok &= WritePng(dir + StageTexture(kBoardTexture), Board());
  ok &= WriteBmp24(dir + kCloudTextureFile, Cloud());
  return ok;
}

}  // namespace assetgen
