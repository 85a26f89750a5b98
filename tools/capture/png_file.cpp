#include "png_file.h"

#include <stb/stb_image_write.h>

#include <vector>

bool WritePng(const std::filesystem::path& file, const ImageData& image, std::string* error) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  if (pixels == 0 || image.rgba.size() != pixels * 4) {
    *error = "no picture to write to " + file.string();
    return false;
  }
  // The target's alpha says nothing about the picture; a viewer would show
  // it as holes.
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = image.rgba[i * 4 + c];
  }
  if (stbi_write_png(file.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3) ==
      0) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}
