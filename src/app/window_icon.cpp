#include "app/window_icon.h"

#include <algorithm>

namespace {

constexpr uint32_t kSky = 0xFF3A78D8;
constexpr uint32_t kSnow = 0xFFFFFFFF;
constexpr uint32_t kGround = 0xFFE8F0FF;
constexpr uint32_t kCoal = 0xFF202020;
constexpr uint32_t kCarrot = 0xFFFF8C1A;
constexpr uint32_t kBucket = 0xFFD03030;

using Kind = IconShape::Kind;

// The icon was first drawn pixel by pixel, a disc of radius r covering the
// pixels at a whole distance of at most r from its centre pixel. The radii
// here, just over sqrt(r * r + 0.5), keep exactly those pixels at 32 x 32
// when sampled at pixel centres.
constexpr IconShape kShapes[] = {
    {Kind::Box, 0, 0, 32, 30, kSky},
    {Kind::Box, 0, 30, 32, 2, kGround},
    {Kind::Disc, 16.5f, 23.5f, 8.03f, 0, kSnow},  // body
    {Kind::Disc, 16.5f, 11.5f, 6.04f, 0, kSnow},  // head
    {Kind::Disc, 14.5f, 10.5f, 1.22f, 0, kCoal},  // eyes
    {Kind::Disc, 18.5f, 10.5f, 1.22f, 0, kCoal},
    {Kind::Disc, 16.5f, 21.5f, 1.22f, 0, kCoal},  // buttons
    {Kind::Disc, 16.5f, 25.5f, 1.22f, 0, kCoal},
    {Kind::Box, 16, 12, 5, 1, kCarrot},  // nose
    {Kind::Box, 12, 2, 9, 4, kBucket},   // bucket
};

bool Covers(const IconShape& s, float x, float y) {
  if (s.kind == Kind::Box) return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
  const float dx = x - s.x, dy = y - s.y;
  return dx * dx + dy * dy < s.width * s.width;
}

uint32_t ColourAt(float x, float y) {
  uint32_t colour = 0;
  for (const IconShape& s : kShapes) {
    if (Covers(s, x, y)) colour = s.argb;
  }
  return colour;
}

// Averages each channel of n x n samples spread evenly over the pixel.
uint32_t Pixel(int px, int py, float scale, int n) {
  uint32_t sums[4] = {};
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const uint32_t c = ColourAt((px + (i + 0.5f) / n) * scale, (py + (j + 0.5f) / n) * scale);
      for (int k = 0; k < 4; ++k) sums[k] += (c >> (8 * k)) & 0xFF;
    }
  }
  uint32_t out = 0;
  const uint32_t count = static_cast<uint32_t>(n * n);
  for (int k = 0; k < 4; ++k) out |= ((sums[k] + count / 2) / count) << (8 * k);
  return out;
}

}  // namespace

std::span<const IconShape> IconShapes() { return kShapes; }

std::vector<uint32_t> DrawIcon(int size) {
  if (size <= 0) return {};
  const float scale = static_cast<float>(kIconSize) / static_cast<float>(size);
  // At the window's own size one sample, at the pixel's centre, keeps the
  // small icon crisp; larger ones are smoothed.
  const int samples = size <= kIconSize ? 1 : 4;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      pixels[static_cast<size_t>(y) * size + x] = Pixel(x, y, scale, samples);
  }
  return pixels;
}

IconPixels DrawWindowIcon() {
  const std::vector<uint32_t> drawn = DrawIcon(kIconSize);
  IconPixels pixels{};
  std::copy(drawn.begin(), drawn.end(), pixels.begin());
  return pixels;
}
