// Textures of the background layers, painted in world heights (see
// layers.h). Mountain and snow layers leave the key colour where they are
// see-through; every layer repeats seamlessly left to right.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "layers.h"
#include "textures.h"

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.2831853f;

const BackgroundLayer& Layer(ModelId model) { return *LayerOf(model); }

// Calls paint(x, worldY) for every texel; the result is its colour.
Image PaintByHeight(const BackgroundLayer& l, int w, int h, const std::function<Pixel(int, float)>& paint) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const float wy = WorldYOfRow(l, y, h);
    for (int x = 0; x < w; ++x) img.at(x, y) = paint(x, wy);
  }
  return img;
}

Image Sky(ModelId model, Pixel horizon, Pixel zenith) {
  const BackgroundLayer& l = Layer(model);
  return PaintByHeight(l, 16, 256, [&](int, float wy) {
    return Mix(horizon, zenith, std::clamp((wy - kEyeY) / 70.0f, 0.0f, 1.0f));
  });
}

struct Range {
  float foot, peak;  // world heights of the lowest valley and the highest top
  int waves;         // big mountains across one texture width
  uint32_t seed;
  float plateau;     // 0 for peaks, up to 1 for flat-topped mesas
  float sharp;       // 0 for rolling hills, 1 for pointed peaks
};

// A wave with pointed tops and rounded valleys, period 1.
float Peak(float u) {
  const float f = u - std::floor(u);
  const float tri = 1 - std::abs(2 * f - 1);
  return tri * tri * (3 - 2 * tri);
}

// The ridge height at texel column x of a texture w wide, repeating with w.
float Ridge(const Range& r, int x, int w) {
  const float u = static_cast<float>(x) / static_cast<float>(w);
  const float phase = static_cast<float>(r.seed) * 0.37f;
  const float soft = 0.5f + 0.3f * std::sin(kTwoPi * (r.waves * u + phase)) +
                     0.2f * std::sin(kTwoPi * ((2 * r.waves + 1) * u + 2 * phase));
  const float pointed = 0.6f * Peak(r.waves * u + phase) + 0.4f * Peak((2 * r.waves + 1) * u + 3 * phase);
  float s = soft + (pointed - soft) * r.sharp + 0.3f * (Fractal(u * 16, 0.5f, 16, 4, r.seed) - 0.5f);
  s = std::clamp(s, 0.0f, 1.0f);
  if (r.plateau > 0) s = std::min(s, 1.0f - r.plateau * 0.35f) / (1.0f - r.plateau * 0.35f);
  return r.foot + (r.peak - r.foot) * s;
}

struct RangeLook {
  Pixel lit, shaded, low;  // sunny slopes, slopes turned away, foot
  Pixel cap;               // snow on the tops
  float capBelowPeak;      // how far down from the top the snow reaches (0: none)
  float strata;            // banding of layered rock
};

Image Mountains(ModelId model, const Range& r, const RangeLook& look, int w, int h) {
  const BackgroundLayer& l = Layer(model);
  std::vector<float> ridge(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) ridge[static_cast<size_t>(x)] = Ridge(r, x, w);
  const auto at = [&](int x) { return ridge[static_cast<size_t>((x + w) % w)]; };
  return PaintByHeight(l, w, h, [&](int x, float wy) {
    const float top = at(x);
    if (wy > top) return kKeyColour;
    // Slopes rising to the right face the light.
    const float slope = (at(x + 24) - at(x - 24)) / (r.peak - r.foot);
    const float n = Fractal(x / 32.0f, wy / 3.0f, w / 32, 3, r.seed + 5);
    Pixel p = Mix(look.shaded, look.lit, std::clamp(0.5f + 2.5f * slope + 0.3f * (n - 0.5f), 0.0f, 1.0f));
    p = Mix(p, look.low, std::clamp((top - wy) / (r.peak - r.foot + 8) + 0.3f * (n - 0.5f), 0.0f, 1.0f));
    if (look.strata > 0) p = Shade(p, 1.0f - look.strata * (0.5f + 0.5f * std::sin(wy * 1.3f + 2 * n)));
    if (look.capBelowPeak > 0 && wy > top - look.capBelowPeak * (0.6f + 0.8f * n) && top > r.foot + 0.45f * (r.peak - r.foot)) {
      p = Mix(look.cap, look.shaded, slope < 0 ? 0.25f : 0.0f);
    }
    return p;
  });
}

Image Sea() {
  const BackgroundLayer& l = Layer(ModelId::BG3Sea);
  const float horizon = 4.0f;
  const Pixel haze{206, 236, 255, 255}, sky{96, 170, 244, 255};
  const Pixel far{70, 150, 210, 255}, near{24, 110, 190, 255}, foam{236, 248, 255, 255};
  const int w = 512;
  return PaintByHeight(l, w, 512, [&](int x, float wy) {
    if (wy > horizon) return Mix(haze, sky, std::clamp((wy - horizon) / 40.0f, 0.0f, 1.0f));
    const float depth = std::clamp((horizon - wy) / 30.0f, 0.0f, 1.0f);
    Pixel p = Mix(far, near, depth);
    const float crest = Fractal(x / 16.0f, wy * 1.5f, w / 16, 2, 31);
    if (crest > 0.76f) p = Mix(p, foam, 0.55f);
    return p;
  });
}

// Falling snow: flakes on the key colour, and drifts along the bottom.
Image Snowfall() {
  const BackgroundLayer& l = Layer(ModelId::BG4Snow);
  // Twice as wide as tall keeps the texels about square on a layer 200 units
  // wide and some 80 high, so the flakes come out round.
  const int w = 1024, h = 512;
  const Range drifts{-12, -3, 3, 8, 0, 0};
  Image img = PaintByHeight(l, w, h, [&](int x, float wy) {
    const float top = Ridge(drifts, x, w);
    if (wy > top) return kKeyColour;
    return Mix(Pixel{250, 252, 255, 255}, Pixel{196, 214, 238, 255}, std::clamp((top - wy) / 10.0f, 0.0f, 1.0f));
  });
  Rng rng(77);
  for (int i = 0; i < 800; ++i) {
    const int cx = rng.Below(w), cy = rng.Below(h), r = 1 + rng.Below(3);
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        const int y = cy + dy;
        if (dx * dx + dy * dy > r * r + 1 || y < 0 || y >= h) continue;
        img.at((cx + dx + w) % w, y) = {255, 255, 255, 255};
      }
    }
  }
  return img;
}

}  // namespace

Image LayerTexture(ModelId model) {
  switch (model) {
    case ModelId::Sky:
      return Sky(model, {200, 232, 255, 255}, {64, 140, 236, 255});
    case ModelId::BG2Sky:
      return Sky(model, {255, 224, 150, 255}, {240, 130, 96, 255});
    case ModelId::BG4Sky:
      return Sky(model, {236, 242, 250, 255}, {170, 196, 226, 255});
    case ModelId::BG1Mountain2:
      return Mountains(model, {5, 48, 3, 3, 0, 1},
                       {{150, 160, 214, 255}, {116, 124, 186, 255}, {170, 190, 226, 255}, {250, 252, 255, 255}, 5, 0},
                       1024, 512);
    case ModelId::BG1Mountain1:
      return Mountains(model, {0, 18, 4, 6, 0, 0.3f},
                       {{112, 196, 84, 255}, {78, 160, 70, 255}, {64, 140, 64, 255}, {}, 0, 0}, 1024, 512);
    case ModelId::BG2Mountain:
      return Mountains(model, {0, 17, 3, 4, 0.8f, 0.6f},
                       {{214, 112, 72, 255}, {168, 80, 58, 255}, {150, 66, 48, 255}, {}, 0, 0.12f}, 1024, 512);
    case ModelId::BG4Mountain:
      return Mountains(model, {8, 50, 3, 2, 0, 1},
                       {{236, 242, 252, 255}, {176, 192, 222, 255}, {140, 158, 196, 255}, {255, 255, 255, 255}, 9, 0},
                       1024, 512);
    case ModelId::BG3Sea:
      return Sea();
    case ModelId::BG4Snow:
      return Snowfall();
    default:
      return Image(1, 1, kKeyColour);
  }
}

bool WriteLayerTextures(const std::string& root) {
  bool ok = true;
  for (const BackgroundLayer& l : kBackgroundLayers) ok &= WritePng(root + "/" + l.texture, LayerTexture(l.model));
  return ok;
}

}  // namespace assetgen
