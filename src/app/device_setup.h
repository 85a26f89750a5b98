// The device state every draw relies on, set once at start-up.
#pragma once

#include "platform/device.h"

// Depth test and writes, source-alpha blending, texture x diffuse for colour
// and alpha, no culling, linear filtering, lighting off until the scene
// turns it on.
void SetFixedStates(Device& device);

// One white directional light shining down and away from the camera.
void SetSceneLight(Device& device);
