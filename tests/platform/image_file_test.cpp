// Reading texture images and finding texture files named inside models.
#include "platform/image_file.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/temp_folder.h"

namespace {

using Texel = std::array<uint8_t, 4>;

std::vector<Texel> TexelsOf(const ImageData& image) {
  std::vector<Texel> out(image.rgba.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) {
    for (int c = 0; c < 4; ++c) out[i][c] = image.rgba[i * 4 + c];
  }
  return out;
}

void WritePng(const std::string& path, int width, int height, const std::vector<Texel>& texels) {
  ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, texels.data(), width * 4), 0);
}

// 24-bit, as the game's cloud and keyed textures are.
void WriteBmp(const std::string& path, int width, int height, const std::vector<Texel>& texels) {
  std::vector<uint8_t> rgb;
  for (const Texel& t : texels) rgb.insert(rgb.end(), {t[0], t[1], t[2]});
  ASSERT_NE(stbi_write_bmp(path.c_str(), width, height, 3, rgb.data()), 0);
}

constexpr Texel kKey{255, 0, 110, 255};
constexpr Texel kClear{0, 0, 0, 0};

using ImageFileTest = TempFolderTest;

TEST_F(ImageFileTest, ReadsRgbaTopRowFirst) {
  const std::vector<Texel> texels = {
      {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 8, 7, 6}};
  WritePng(P("two.png"), 2, 2, texels);
  ImageData image;
  std::string error;
  ASSERT_TRUE(ReadImageFile(P("two.png"), 0, image, &error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(TexelsOf(image), texels);
}

TEST_F(ImageFileTest, ColourKeyClearsExactlyTheOpaqueKeyColour) {
  const Texel nearKey{255, 0, 111, 255};
  const Texel translucentKey{255, 0, 110, 254};
  WriteBmp(P("keyed.bmp"), 3, 1, {kKey, nearKey, {1, 2, 3, 255}});
  WritePng(P("keyed.png"), 2, 1, {kKey, translucentKey});
  struct Case {
    const char* file;
    uint32_t key;
    std::vector<Texel> expected;
  } cases[] = {
      {"keyed.bmp", kColorKeyMagenta, {kClear, nearKey, {1, 2, 3, 255}}},
      {"keyed.bmp", 0, {kKey, nearKey, {1, 2, 3, 255}}},  // 0 is no key
      {"keyed.png", kColorKeyMagenta, {kClear, translucentKey}},
  };
  for (const Case& c : cases) {
    ImageData image;
    ASSERT_TRUE(ReadImageFile(P(c.file), c.key, image, nullptr)) << c.file;
    EXPECT_EQ(TexelsOf(image), c.expected) << c.file << " key " << std::hex << c.key;
  }
}

// An uncompressed 24-bit TGA header of the given size with no texels after it.
std::string TgaHeader(uint16_t width, uint16_t height) {
  std::string header(18, '\0');
  header[2] = 2;  // true colour, uncompressed
  header[12] = char(width & 0xFF), header[13] = char(width >> 8);
  header[14] = char(height & 0xFF), header[15] = char(height >> 8);
  header[16] = 24;
  return header;
}

TEST_F(ImageFileTest, UnreadableImagesFailWithReason) {
  WriteFile("junk.png", "not an image at all");
  // Declared sizes no texture has: refused from the header, before the
  // decoder allocates room for them (up to gigabytes).
  WriteFile("huge.tga", TgaHeader(30000, 30000));
  WriteFile("long.tga", TgaHeader(9000, 1));
  WriteFile("empty.ppm", "P6 0 4 255\n");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"absent.png", ""},
      {"junk.png", ""},
      {"huge.tga", "30000 x 30000 is larger than any texture"},
      {"long.tga", "9000 x 1 is larger than any texture"},
      {"empty.ppm", "holds no texels"},
  };
  for (const auto& c : cases) {
    const std::string path = P(c.name);
    ImageData image{4, 4, std::vector<uint8_t>(64)};
    std::string error;
    EXPECT_FALSE(ReadImageFile(path, kColorKeyMagenta, image, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
  }
}

std::string Chunk(const char* type, const std::string& body) {
  std::string chunk;
  for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(body.size() >> shift);
  chunk += std::string(type, 4) + body;
  const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4),
                          reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
  for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>(crc >> shift);
  return chunk;
}

// A 1 x 1 RGBA PNG whose image data is `raw` compressed, of which the first
// `kept` bytes are written, in IDAT chunks of at most `piece` bytes.
std::string OnePixelPng(const std::string& raw, size_t kept = SIZE_MAX, size_t piece = SIZE_MAX) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           uLong(raw.size()));
  packed.resize(std::min<size_t>(size, kept));
  const std::string header("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header);
  for (size_t at = 0; at < packed.size(); at += piece) png += Chunk("IDAT", packed.substr(at, piece));
  return png + Chunk("IEND", "");
}

// The decoder inflates a PNG's data for as long as it goes on, and past its
// end: a small file could have it allocate gigabytes. Such files are refused
// before it sees them; a PNG whose data fits its size still loads.
TEST_F(ImageFileTest, PngDataIsHeldToItsDeclaredSize) {
  const std::string fits = OnePixelPng(std::string("\0\x10\x20\x30\xff", 5));
  WriteFile("fits.png", fits);
  WriteFile("bomb.png", OnePixelPng(std::string(1 << 20, '\0')));
  WriteFile("cut.png", fits.substr(0, fits.size() - 20));
  WriteFile("short.png", OnePixelPng(std::string("\0\x10\x20\x30\xff", 5), 6));
  // The data may be spread over many chunks; it is judged as one stream.
  WriteFile("pieces.png", OnePixelPng(std::string("\0\x10\x20\x30\xff", 5), SIZE_MAX, 1));
  WriteFile("bomb-pieces.png", OnePixelPng(std::string(1 << 20, '\0'), SIZE_MAX, 7));
  WriteFile("short-pieces.png", OnePixelPng(std::string("\0\x10\x20\x30\xff", 5), 6, 2));
  // What the image fuzzer found: a chunk after complete image data claims a
  // gigabyte, and the decoder allocated for it.
  const std::string claim =
      fits.substr(0, fits.size() - 12) + std::string("\x44\x50\x00\x00IDAT", 8);
  WriteFile("claim.png", claim);
  const struct {
    const char* name;
    const char* reason;  // null: loads
  } cases[] = {
      {"fits.png", nullptr},
      {"bomb.png", "inflates to more than its size allows"},
      {"cut.png", "a chunk runs past the end of the file"},
      {"short.png", "ends early"},
      {"claim.png", "a chunk runs past the end of the file"},
      {"pieces.png", nullptr},
      {"bomb-pieces.png", "inflates to more than its size allows"},
      {"short-pieces.png", "ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageData image;
    std::string error;
    EXPECT_EQ(ReadImageFile(P(c.name), 0, image, &error), c.reason == nullptr) << error;
    if (c.reason != nullptr) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST_F(ImageFileTest, LargestAllowedSizesStillLoad) {
  for (const auto& [width, height] : {std::pair{8192, 1}, std::pair{4096, 4096}}) {
    WriteFile("big.tga", TgaHeader(uint16_t(width), uint16_t(height)) +
                             std::string(size_t(width) * height * 3, '\x40'));
    ImageData image;
    std::string error;
    ASSERT_TRUE(ReadImageFile(P("big.tga"), 0, image, &error)) << error;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.rgba.size(), size_t(width) * height * 4);
  }
}

TEST_F(ImageFileTest, AssetPathsUseBackslashesAndIgnoreLetterCase) {
  WriteFile("Material/Texture/Stage/Cloud.bmp", "x");
  WriteFile("Material/Texture/Stage/cloud.BMP.bak", "x");
  WriteFile("exact.png", "x");
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"exact.png", "exact.png"},
      {"Material/Texture/Stage/Cloud.bmp", "Material/Texture/Stage/Cloud.bmp"},
      {"Material\\Texture\\Stage\\Cloud.bmp", "Material/Texture/Stage/Cloud.bmp"},
      {".\\material\\TEXTURE\\stage\\cloud.bmp", "./Material/Texture/Stage/Cloud.bmp"},
      {"MATERIAL/texture/Stage/CLOUD.BMP", "Material/Texture/Stage/Cloud.bmp"},
      // Nothing matches: the name comes back with its separators fixed.
      {"Material\\Texture\\Nowhere\\Cloud.bmp", "Material/Texture/Nowhere/Cloud.bmp"},
      {"material\\texture\\stage\\Sky.png", "material/texture/stage/Sky.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveAssetPath(folder(), c.name), P(c.expected)) << c.name;
}

TEST_F(ImageFileTest, ResolvedNameLoadsTheImage) {
  std::filesystem::create_directories(P("Tex"));
  WriteBmp(P("Tex/Red.bmp"), 1, 1, {{255, 0, 0, 255}});
  ImageData image;
  ASSERT_TRUE(ReadImageFile(ResolveAssetPath(folder(), ".\\tex\\RED.BMP"), 0, image, nullptr));
  const std::vector<Texel> red = {{255, 0, 0, 255}};
  EXPECT_EQ(TexelsOf(image), red);
}

}  // namespace
