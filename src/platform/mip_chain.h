// Mip levels built on the CPU. Software OpenGL compiles a shader the first
// time it generates mips for a texture, which made loading the game's
// textures the slowest part of start-up; a box filter here costs a fraction.
#pragma once

#include "platform/device.h"

// The next smaller level: each texel the average of the 2 x 2 (or, along an
// edge of odd or unit size, fewer) texels it covers. Sizes halve, rounding
// down, and never go below 1.
ImageData HalveImage(const ImageData& image);
