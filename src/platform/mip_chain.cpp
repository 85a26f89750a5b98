#include "platform/mip_chain.h"

#include <algorithm>

namespace {

int Texel(const ImageData& image, int x, int y, int channel) {
  return image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + size_t(channel)];
}

}  // namespace

ImageData HalveImage(const ImageData& image) {
  ImageData out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  const int stepX = image.width > 1 ? 2 : 1;
  const int stepY = image.height > 1 ? 2 : 1;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < stepY; ++dy)
          for (int dx = 0; dx < stepX; ++dx) sum += Texel(image, x * stepX + dx, y * stepY + dy, c);
        const int count = stepX * stepY;
        out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] =
            static_cast<uint8_t>((sum + count / 2) / count);
      }
  return out;
}
