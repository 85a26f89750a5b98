/*
 * Implements the image helpers. An RGBA buffer is stored row by row, and mixing and shading clamp
 * and round each channel. Tiling value noise is built from a hashed lattice, there is a seeded
 * 32-bit generator, and PNG and BMP output goes through stb_image_write. The same x, y, period and
 * seed always give the same noise, so generated textures match between builds.
 */
#include "image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

// w * h is multiplied as size_t, not int.
Image::Image(int w, int h, Pixel fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Each axis is clipped to the image. A rectangle partly outside fills only the overlap, and one
// wholly outside or with x1 <= x0 fills nothing.
void Image::FillRect(int x0, int y0, int x1, int y1, Pixel p) {
  for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) at(x, y) = p;
  }
}

namespace {
// Clamps to 0..255, then adds 0.5 before truncating, so it rounds: 127.6 gives 128, -4 gives 0 and
// 300 gives 255.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Wraps corners into 0..period-1, negatives included: x = -1 with period 16 gives ((-1 % 16) + 16)
// % 16 = 15. Column -1 therefore equals column 15, and the noise repeats. The low 16 bits of the
// hash are scaled to 0..1.
float Lattice(int x, int y, int period, uint32_t seed) {
  const int px = ((x % period) + period) % period, py = ((y % period) + period) % period;
  return static_cast<float>(Hash(px, py, seed) & 0xFFFF) / 65535.0f;
}

// Smoothstep has zero slope at 0 and 1, so neighbouring cells join without creases.
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

Pixel Mix(Pixel a, Pixel b, float t) {
  return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t),
          Channel(a.b + (b.b - a.b) * t), Channel(a.a + (b.a - a.a) * t)};
}

Pixel Shade(Pixel p, float f) { return {Channel(p.r * f), Channel(p.g * f), Channel(p.b * f), p.a}; }

// Blends the four surrounding lattice values with smoothed weights. At integer x, y the result is
// exactly that corner's value.
float TileNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float top = Lattice(ix, iy, period, seed) * (1 - tx) + Lattice(ix + 1, iy, period, seed) * tx;
  const float bottom =
      Lattice(ix, iy + 1, period, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, period, seed) * tx;
  return top * (1 - ty) + bottom * ty;
}

// Each octave doubles the frequency and the period together, so it still repeats over the same
// input distance. It also halves the amplitude and offsets the seed. Dividing by the weight sum
// keeps 0..1; for example, three octaves weigh 1 + 0.5 + 0.25 = 1.75.
float Fractal(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u);
    weight += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    period *= 2;
  }
  return sum / weight;
}

uint32_t Rng::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::Uniform(float lo, float hi) {
  // Next() >> 8 keeps 24 bits, so the fraction is an exact float in [0, 1).
  return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f;
}

// For positive n the remainder lies in 0..n-1.
int Rng::Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

bool WritePng(const std::string& path, const Image& img) {
  // Passes four bytes per pixel (the four uint8_t fields of Pixel) with a row stride of width * 4.
  // stb returns 0 on failure.
  return stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4) != 0;
}

bool WriteBmp24(const std::string& path, const Image& img) {
  std::vector<uint8_t> rgb;
  rgb.reserve(img.pixels.size() * 3);
  // Packs r, g, b into three bytes per pixel, the layout stbi_write_bmp takes for 3 components.
  for (const Pixel& p : img.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  return stbi_write_bmp(path.c_str(), img.width, img.height, 3, rgb.data()) != 0;
}

}  // namespace assetgen
