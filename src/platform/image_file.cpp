#include "platform/image_file.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#ifndef __EMSCRIPTEN__
#include "platform/png_check.h"
#endif

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The entry of folder whose name matches name ignoring case; empty if none.
std::string FindIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) return entry;
  }
  return {};
}

// No texture of the game comes near these sizes. A damaged header that
// declares more would have the decoder allocate up to gigabytes before it
// finds the texels missing.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImageTexels = int64_t{4096} * 4096;

bool TooLarge(int width, int height) {
  return width > kMaxImageSide || height > kMaxImageSide ||
         int64_t{width} * height > kMaxImageTexels;
}

// One comparison of whole texels: images up to the size limit are keyed in
// a few milliseconds.
void ApplyColorKey(uint32_t key, ImageData& image) {
  const uint8_t keyRgba[4] = {static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                              static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 24)};
  uint32_t keyTexel;
  std::memcpy(&keyTexel, keyRgba, 4);
  uint8_t* texels = image.rgba.data();
  for (size_t i = 0; i + 4 <= image.rgba.size(); i += 4) {
    uint32_t texel;
    std::memcpy(&texel, texels + i, 4);
    if (texel == keyTexel) std::memset(texels + i, 0, 4);
  }
}

}  // namespace

std::string ResolveAssetPath(const std::filesystem::path& base, const std::string& name) {
  std::string fixed = name;
  std::replace(fixed.begin(), fixed.end(), '\\', '/');
  const fs::path written(fixed);
  if (fixed.empty() || Exists(base / written)) return (base / written).string();
  fs::path found;
  for (const fs::path& part : written) {
    const fs::path exact = found / part;
    if (part == "." || part == ".." || part == written.root_path() || Exists(base / exact)) {
      found = exact;
      continue;
    }
    const std::string match = FindIgnoringCase(base / found, part.string());
    if (match.empty()) return (base / written).string();
    found /= match;
  }
  return (base / found).string();
}

bool ReadImageFile(const std::string& path, uint32_t colorKey, ImageData& out, std::string* error) {
  out = ImageData{};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (file == nullptr) {
    if (error != nullptr) *error = path + ": cannot be opened";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  if (stbi_info_from_file(file.get(), &width, &height, &channels) && TooLarge(width, height)) {
    if (error != nullptr) {
      *error = path + ": " + std::to_string(width) + " x " + std::to_string(height) +
               " is larger than any texture";
    }
    return false;
  }
#ifndef __EMSCRIPTEN__
  // The page's files come from its own server; a player's folder can hold anything.
  std::string why;
  if (!PngDataFits(file.get(), &why)) {
    if (error != nullptr) *error = path + ": " + why;
    return false;
  }
#endif
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_file(file.get(), &width, &height, &channels, 4), stbi_image_free);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    if (error != nullptr) *error = path + ": " + (reason != nullptr ? reason : "unreadable image");
    return false;
  }
  // The decoder lets a header of width or height 0 through; no texture can
  // be made of it.
  if (width <= 0 || height <= 0) {
    if (error != nullptr) *error = path + ": holds no texels";
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels.get(), pixels.get() + size_t{4} * width * height);
  if (colorKey != 0) ApplyColorKey(colorKey, out);
  return true;
}
