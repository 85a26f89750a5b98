// The image loader, each input read both plain and with the colour key of
// the see-through layers.
#include "harness.h"
#include "platform/image_file.h"

namespace {

const char* ReadWithKey(const std::string& path, uint32_t colorKey, bool* read) {
  ImageData image;
  std::string error;
  *read = ReadImageFile(path, colorKey, image, &error);
  if (!*read) {
    if (!image.rgba.empty()) return "a refused image left texels";
    if (error.empty()) return "refused without a reason";
    return nullptr;
  }
  if (image.width <= 0 || image.height <= 0) return "an image without texels";
  if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return "texels and size differ";
  return nullptr;
}

}  // namespace

const char* FuzzImageFile(const uint8_t* data, size_t size) {
  // No extension: the loader goes by the bytes, not the name.
  const std::string path = WriteScratchFile("texture", data, size);
  bool read = false;
  if (const char* fault = ReadWithKey(path, 0, &read)) return fault;
  // The key is applied after decoding: an image refused without it is
  // refused with it too, and decoding it again would only halve the pace.
  if (!read) return nullptr;
  return ReadWithKey(path, kColorKeyMagenta, &read);
}
