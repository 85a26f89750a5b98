// The device state every later draw relies on: the fixed states in their
// order, and the one scene light.
#include "app/device_setup.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_device.h"

namespace {

// One expected device call. For a SetFVF call, state is not compared: only the format in value is
// checked.
struct StateCall {
  CallKind kind;
  uint32_t state;
  uint32_t value;
};

// The order of this list is the required order of the calls, because the test compares the
// recorded calls one by one, index against index.
const std::vector<StateCall> kFixedStates = {
    {CallKind::SetRenderState, D3DRS_ZENABLE, D3DZB_TRUE},
    {CallKind::SetRenderState, D3DRS_ZWRITEENABLE, 1},
    {CallKind::SetRenderState, D3DRS_ALPHABLENDENABLE, 1},
    {CallKind::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {CallKind::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {CallKind::SetTextureStageState, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {CallKind::SetTextureStageState, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {CallKind::SetTextureStageState, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {CallKind::SetTextureStageState, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {CallKind::SetRenderState, D3DRS_CULLMODE, D3DCULL_NONE},
    {CallKind::SetSamplerState, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
    {CallKind::SetSamplerState, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {CallKind::SetSamplerState, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {CallKind::SetRenderState, D3DRS_LIGHTING, 0},
    {CallKind::SetFVF, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},
};

// The count must match exactly, so any extra or missing call fails. Every call must also use stage
// or sampler 0.
TEST(DeviceSetupTest, FixedStatesAreSetOnceInOrderOnStageAndSamplerZero) {
  RecordingDevice recorder;
  SetFixedStates(recorder);
  const auto& calls = recorder.Calls();
  ASSERT_EQ(calls.size(), kFixedStates.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i + 1));
    EXPECT_EQ(calls[i].kind, kFixedStates[i].kind);
    EXPECT_EQ(calls[i].stage, 0u);
    EXPECT_EQ(calls[i].value, kFixedStates[i].value);
    if (calls[i].kind != CallKind::SetFVF) {
      EXPECT_EQ(calls[i].state, kFixedStates[i].state);
    }
  }
  // Besides the logged call, the recorder's stored vertex format must equal this raw value, so the
  // format is applied and not only recorded.
  EXPECT_EQ(recorder.Fvf(), 0x142u);
}

TEST(DeviceSetupTest, SceneLightIsOneWhiteDirectionalLightEnabledAtIndexZero) {
  RecordingDevice recorder;
  SetSceneLight(recorder);
  const auto& calls = recorder.Calls();
  // Exactly two calls: the light record, then its enable, in that order.
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[0].kind, CallKind::SetLight);
  // For both calls the stage field holds the light index, so the light lives in slot 0.
  EXPECT_EQ(calls[0].stage, 0u);
  const Light& light = calls[0].light;
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Diffuse.r, 1);
  EXPECT_FLOAT_EQ(light.Diffuse.g, 1);
  EXPECT_FLOAT_EQ(light.Diffuse.b, 1);
  EXPECT_FLOAT_EQ(light.Diffuse.a, 0);
  EXPECT_FLOAT_EQ(light.Direction.x, 0);
  EXPECT_FLOAT_EQ(light.Direction.y, -0.4f);
  EXPECT_FLOAT_EQ(light.Direction.z, 0.3f);
  // Everything else of the record stays cleared: no ambient or specular light.
  for (const ColorValue& c : {light.Specular, light.Ambient})
    EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0);
  ASSERT_EQ(calls[1].kind, CallKind::LightEnable);
  EXPECT_EQ(calls[1].stage, 0u);
  // The value 1 means the light at index 0 is turned on.
  EXPECT_EQ(calls[1].value, 1u);
}

}  // namespace
