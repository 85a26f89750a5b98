// Where the 640 x 480 picture lands in windows of every shape.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

// Found by the test's messages next to PixelRect itself.
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
  return os << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
}

namespace {

TEST(LetterboxTest, LargestPictureOfItsOwnShapeCentredInTheWindow) {
  const struct {
    int width, height;
    PixelRect want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       // the picture's own size: no bars, no scaling
      {1280, 960, {0, 0, 1280, 960}},     // 4:3 at any size: no bars
      {800, 450, {100, 0, 600, 450}},     // wide: bars left and right
      {1920, 1080, {240, 0, 1440, 1080}},
      {320, 960, {0, 360, 320, 240}},     // tall: bars above and below
      {1280, 1024, {0, 32, 1280, 960}},
      {641, 480, {0, 0, 640, 480}},       // an odd pixel goes to the right-hand bar
      {1, 1, {0, 0, 1, 1}},               // rounds to something drawable
      {0, 480, {}},                       // nothing to draw into
      {640, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(Letterbox(c.width, c.height, 640, 480), c.want);
  }
}

}  // namespace
