// The icon: its 32 x 32 window version pixel for pixel where the drawing is
// delicate (eyes, nose, the edge of a disc), and the larger installed sizes
// drawn from the same shapes.
#include <gtest/gtest.h>

#include <vector>

#include "app/window_icon.h"

namespace {

constexpr uint32_t kSky = 0xFF3A78D8;
constexpr uint32_t kSnow = 0xFFFFFFFF;
constexpr uint32_t kGround = 0xFFE8F0FF;
constexpr uint32_t kCoal = 0xFF202020;
constexpr uint32_t kCarrot = 0xFFFF8C1A;
constexpr uint32_t kBucket = 0xFFD03030;

TEST(WindowIconTest, TheWindowIconKeepsItsPixels) {
  struct Case {
    int x, y;
    uint32_t colour;
  } cases[] = {
      {0, 0, kSky},     {31, 29, kSky},    {0, 30, kGround},  {31, 31, kGround},
      {14, 10, kCoal},  {13, 10, kCoal},   {13, 9, kSnow},    {18, 11, kCoal},
      {16, 12, kCarrot}, {20, 12, kCarrot}, {21, 12, kSnow},  {12, 2, kBucket},
      {20, 5, kBucket}, {11, 3, kSky},     {16, 6, kSnow},    // the head's top, under the bucket
      {24, 23, kSnow},  {25, 23, kSky},    {24, 24, kSky},    // the body's edge: distance 8 in, 65 out
      {16, 31, kSnow},  {16, 21, kCoal},   {16, 25, kCoal},
  };
  const IconPixels icon = DrawWindowIcon();
  for (const Case& c : cases)
    EXPECT_EQ(icon[c.y * kIconSize + c.x], c.colour) << c.x << "," << c.y;
}

// Inside a shape, away from every edge, each larger pixel has the colour of
// the window icon's pixel it lies on; every pixel is opaque.
TEST(WindowIconTest, LargerIconsAreTheSameDrawing) {
  const IconPixels small = DrawWindowIcon();
  auto uniformAround = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kIconSize || ny >= kIconSize) continue;
        if (small[ny * kIconSize + nx] != small[y * kIconSize + x]) return false;
      }
    return true;
  };
  for (int size : {64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<uint32_t> big = DrawIcon(size);
    ASSERT_EQ(big.size(), static_cast<size_t>(size) * size);
    const int scale = size / kIconSize;
    int compared = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint32_t pixel = big[static_cast<size_t>(y) * size + x];
        EXPECT_EQ(pixel >> 24, 0xFFu);
        const int sx = x / scale, sy = y / scale;
        if (!uniformAround(sx, sy)) continue;
        ++compared;
        EXPECT_EQ(pixel, small[sy * kIconSize + sx]) << x << "," << y;
      }
    }
    EXPECT_GT(compared, size * size / 2);
  }
  EXPECT_TRUE(DrawIcon(0).empty());
}

}  // namespace
