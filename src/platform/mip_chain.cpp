#include "platform/mip_chain.h"

#include <algorithm>

namespace {

// The rounded average of the stepX x stepY texels from (x * stepX, y * stepY).
template <int stepX, int stepY>
void HalveRows(const ImageData& image, ImageData& out) {
  constexpr int kCount = stepX * stepY;
  const size_t inRow = size_t(image.width) * 4, outRow = size_t(out.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* top = image.rgba.data() + size_t(y) * stepY * inRow;
    const uint8_t* bottom = top + (stepY - 1) * inRow;
    uint8_t* to = out.rgba.data() + size_t(y) * outRow;
    for (int x = 0; x < out.width; ++x, top += stepX * 4, bottom += stepX * 4, to += 4) {
      for (int c = 0; c < 4; ++c) {
        int sum = top[c] + (stepX == 2 ? top[4 + c] : 0);
        if (stepY == 2) sum += bottom[c] + (stepX == 2 ? bottom[4 + c] : 0);
        to[c] = static_cast<uint8_t>((sum + kCount / 2) / kCount);
      }
    }
  }
}

}  // namespace

ImageData HalveImage(const ImageData& image) {
  ImageData out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  // An odd size drops its last row or column, as the halved size rounds down.
  const bool wide = image.width > 1, tall = image.height > 1;
  if (wide && tall) {
    HalveRows<2, 2>(image, out);
  } else if (wide) {
    HalveRows<2, 1>(image, out);
  } else if (tall) {
    HalveRows<1, 2>(image, out);
  } else {
    HalveRows<1, 1>(image, out);
  }
  return out;
}
