/*
 * Reads an image file through stb_image, always expanded to four channels, and copies its texels
 * into a LoadedImage, returning an empty one when decoding fails.
 */
#include "generated_material.h"

#include <stb/stb_image.h>

LoadedImage LoadImage(const std::filesystem::path& path) {
  LoadedImage img;
  unsigned char* data = stbi_load(path.string().c_str(), &img.width, &img.height, &img.channels, 4);
  if (data == nullptr) return {};
  const auto* texels = reinterpret_cast<const Rgba8*>(data);
  img.pixels.assign(texels, texels + static_cast<size_t>(img.width) * img.height);
  stbi_image_free(data);
  return img;
}
