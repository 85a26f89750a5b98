/*
 * Puts the device into the render, texture and sampler states every draw expects, and sets up the
 * single scene light. Both functions only set state and draw nothing.
 */
#include "app/device_setup.h"

void SetFixedStates(Device& d) {
  d.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  d.SetRenderState(D3DRS_ZWRITEENABLE, 1);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d.SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  d.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  d.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d.SetRenderState(D3DRS_LIGHTING, 0);
  // Vertices carry a position, a diffuse colour and one texture coordinate pair.
  d.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
}

void SetSceneLight(Device& d) {
  Light light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  // The light is enabled here, but SetFixedStates leaves lighting off, so it has no effect until
  // that state is turned on.
  light.Diffuse = {1, 1, 1, 0};
  light.Direction = {0, -0.4f, 0.3f};
  d.SetLight(0, light);
  d.LightEnable(0, true);
}
