#include "app/window_icon.h"

namespace {

constexpr uint32_t kSky = 0xFF3A78D8;
constexpr uint32_t kSnow = 0xFFFFFFFF;
constexpr uint32_t kGround = 0xFFE8F0FF;
constexpr uint32_t kCoal = 0xFF202020;
constexpr uint32_t kCarrot = 0xFFFF8C1A;
constexpr uint32_t kBucket = 0xFFD03030;

struct Disc {
  int cx, cy, r;
  uint32_t colour;
};

bool Inside(const Disc& d, int x, int y) {
  int dx = x - d.cx, dy = y - d.cy;
  return dx * dx + dy * dy <= d.r * d.r;
}

uint32_t PixelAt(int x, int y) {
  // Later shapes paint over earlier ones.
  const Disc discs[] = {
      {16, 23, 8, kSnow}, {16, 11, 6, kSnow}, {14, 10, 1, kCoal},
      {18, 10, 1, kCoal}, {16, 21, 1, kCoal}, {16, 25, 1, kCoal},
  };
  uint32_t colour = y >= 30 ? kGround : kSky;
  for (const Disc& d : discs) {
    if (Inside(d, x, y)) colour = d.colour;
  }
  if (y == 12 && x >= 16 && x <= 20) colour = kCarrot;
  if (y >= 2 && y <= 5 && x >= 12 && x <= 20) colour = kBucket;
  return colour;
}

}  // namespace

IconPixels DrawWindowIcon() {
  IconPixels pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) pixels[y * kIconSize + x] = PixelAt(x, y);
  }
  return pixels;
}
