/*
 * Checks HalveImage, which makes the next smaller mip level: each output texel is the rounded
 * average of the texels it covers, a side of one stays one, and an odd last column is dropped.
 */
#include "platform/mip_chain.h"

#include <gtest/gtest.h>

namespace {

// Repeats each value into all four channels, so one number per texel gives the expected RGBA.
ImageData Grey(int width, int height, std::vector<uint8_t> values) {
  ImageData image{width, height, {}};
  for (uint8_t v : values) image.rgba.insert(image.rgba.end(), {v, v, v, v});
  return image;
}

struct HalveCase {
  const char* name;
  ImageData in;
  int width, height;
  std::vector<uint8_t> values;
};

TEST(MipChain, EachLevelAveragesTheTexelsItCovers) {
  // 191 is (0 + 255 + 255 + 255) / 4 = 191.25 rounded, and the column's 127.5 becomes 128.
  const HalveCase cases[] = {
      {"2x2 to 1x1", Grey(2, 2, {0, 255, 255, 255}), 1, 1, {191}},
      {"4x2 to 2x1", Grey(4, 2, {0, 0, 100, 100, 0, 0, 100, 100}), 2, 1, {0, 100}},
      {"odd width drops the last column", Grey(3, 2, {10, 20, 99, 30, 40, 99}), 1, 1, {25}},
      {"a row stays one high", Grey(4, 1, {0, 100, 200, 250}), 2, 1, {50, 225}},
      {"a column stays one wide", Grey(1, 2, {0, 255}), 1, 1, {128}},
      {"1x1 stays", Grey(1, 1, {77}), 1, 1, {77}},
  };
  for (const HalveCase& c : cases) {
    ImageData out = HalveImage(c.in);
    EXPECT_EQ(out.width, c.width) << c.name;
    EXPECT_EQ(out.height, c.height) << c.name;
    EXPECT_EQ(out.rgba, Grey(c.width, c.height, c.values).rgba) << c.name;
  }
}

TEST(MipChain, KeyedTexelsFadeTheEdgeInsteadOfTintingIt) {
  // A keyed (transparent black) texel beside an opaque red one: the average
  // is half-transparent dark red, never a colour of its own.
  ImageData in{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
  EXPECT_EQ(HalveImage(in).rgba, (std::vector<uint8_t>{128, 0, 0, 128}));
}

}  // namespace
