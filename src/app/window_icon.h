// The game's icon, drawn in code: a small snowman on blue. The window
// shows it at 32 x 32; the installed icons (tools/icons) are drawn from the
// same shapes at every size the desktop asks for, and as SVG.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int kIconSize = 32;

// ARGB pixels, top row first.
using IconPixels = std::array<uint32_t, kIconSize * kIconSize>;

IconPixels DrawWindowIcon();

// One shape of the icon on its 32 x 32 canvas (y down, one unit a pixel of
// the window's icon). Later shapes paint over earlier ones.
struct IconShape {
  enum class Kind { Box, Disc };
  Kind kind;
  float x, y;           // a box's top left corner; a disc's centre
  float width, height;  // a box's size; a disc's radius is `width`
  uint32_t argb;
};

std::span<const IconShape> IconShapes();

// The icon at `size` x `size` pixels, ARGB, top row first. Each pixel
// averages a grid of samples, so larger icons get smooth edges.
std::vector<uint32_t> DrawIcon(int size);
