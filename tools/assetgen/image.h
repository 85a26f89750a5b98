// RGBA images painted in code, and the few shading helpers the textures share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The colour that keyed textures lose: opaque red 255, green 0, blue 110.
constexpr Pixel kKeyColour{255, 0, 110, 255};

struct Image {
  Image(int w, int h, Pixel fill = {});
  Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void FillRect(int x0, int y0, int x1, int y1, Pixel p);  // [x0, x1) x [y0, y1), clipped
  int width, height;
  std::vector<Pixel> pixels;
};

Pixel Mix(Pixel a, Pixel b, float t);  // t 0 gives a
Pixel Shade(Pixel p, float factor);    // colour times factor, alpha kept

// Smooth value noise in 0..1 that repeats every `period` units along x (and
// along y), so textures built from it tile without a seam.
float TileNoise(float x, float y, int period, uint32_t seed);
// Two to four octaves of TileNoise, still 0..1 and still tiling.
float Fractal(float x, float y, int period, int octaves, uint32_t seed);

// A small deterministic generator: the same assets on every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t Next();
  float Uniform(float lo, float hi);
  int Below(int n);

 private:
  uint64_t state_;
};

bool WritePng(const std::string& path, const Image& img);
// 24-bit BMP: the alpha channel is dropped.
bool WriteBmp24(const std::string& path, const Image& img);

}  // namespace assetgen
