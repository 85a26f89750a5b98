// A hidden window with a GlDevice in the game's fixed state, and small
// helpers to draw quads and read pixels of the 640 x 480 target.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl_device.h"
#include "platform/window.h"

struct Rgba {
  int r, g, b, a;
};

// Rounding of the rasteriser and blending allows a step or two per channel.
inline bool Near(Rgba got, Rgba want) {
  constexpr int kTolerance = 2;
  return std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
         std::abs(got.b - want.b) <= kTolerance && std::abs(got.a - want.a) <= kTolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

#define EXPECT_PIXEL(got, ...) EXPECT_PRED2(Near, got, (Rgba{__VA_ARGS__}))

inline Rgba PixelOf(const ImageData& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return Rgba{p[0], p[1], p[2], p[3]};
}

inline ImageData SolidImage(int width, int height, Rgba c) {
  ImageData image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
  }
  return image;
}

class GlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings hidden;
    hidden.hidden = true;
    ASSERT_EQ(window.Open(hidden), StartupError::None) << PlatformError();
    std::string error;
    gl = GlDevice::Create(window, &error);
    ASSERT_NE(gl, nullptr) << error;
    gl->pacer().SetEnabled(false);
    SetGameStates();
    gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
  }
  void TearDown() override {
    // Every call of a test must be valid OpenGL, whatever it drew.
    if (gl != nullptr) {
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    gl.reset();
    window.Close();
  }

  // The states the game sets once at start-up, and its light.
  void SetGameStates() {
    gl->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    gl->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    gl->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    gl->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    gl->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    gl->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    gl->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    gl->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    gl->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    gl->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    gl->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    gl->SetRenderState(D3DRS_LIGHTING, 0);
    gl->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    Light light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    light.Direction = {0, -0.4f, 0.3f};
    gl->SetLight(0, light);
    gl->LightEnable(0, true);
  }

  // A quad in clip coordinates (identity transforms), drawn from memory.
  void DrawColorQuad(float x0, float y0, float x1, float y1, float z, uint32_t argb) {
    const ColorVertex quad[4] = {{x0, y0, z, argb, 0, 1},
                                 {x0, y1, z, argb, 0, 0},
                                 {x1, y1, z, argb, 1, 0},
                                 {x1, y0, z, argb, 1, 1}};
    gl->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ColorVertex));
  }

  // A one-subset quad mesh with the given normal, uv 0..1 top to bottom.
  MeshHandle QuadMesh(float x0, float y0, float x1, float y1, float z, Vec3 normal) {
    MeshData data;
    data.vertices = {{{x0, y0, z}, normal, 0, 1},
                     {{x0, y1, z}, normal, 0, 0},
                     {{x1, y1, z}, normal, 1, 0},
                     {{x1, y0, z}, normal, 1, 1}};
    data.indices = {0, 1, 2, 0, 2, 3};
    data.subsets = {{0, 6}};
    return gl->CreateMesh(data);
  }

  Rgba Pixel(int x, int y) { return PixelOf(gl->ReadTarget(), x, y); }

  Window window;
  std::unique_ptr<GlDevice> gl;
};

inline Material MaterialOf(ColorValue diffuse, ColorValue emissive = {}) {
  Material m;
  m.Diffuse = diffuse;
  m.Ambient = diffuse;
  m.Emissive = emissive;
  return m;
}
