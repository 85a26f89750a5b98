// The window's 32 x 32 icon, drawn in code: a small snowman on blue.
#pragma once

#include <array>
#include <cstdint>

constexpr int kIconSize = 32;

// ARGB pixels, top row first.
using IconPixels = std::array<uint32_t, kIconSize * kIconSize>;

IconPixels DrawWindowIcon();
