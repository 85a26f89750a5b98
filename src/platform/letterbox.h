// Where a fixed-size picture goes in a window of any size: the largest
// rectangle of the picture's own shape that fits, centred, so a resized or
// fullscreen window shows the picture undistorted between black bars.
#pragma once

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // x, y from the window's top left

  bool operator==(const PixelRect&) const = default;
};

// Whole pixels; the odd pixel of a bar goes to the right or the bottom. A
// window of the picture's exact shape is filled without bars.
constexpr PixelRect Letterbox(int windowWidth, int windowHeight, int pictureWidth,
                              int pictureHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
  // Compare the shapes in integers, so 4:3 windows are exactly 4:3.
  const long long wide = static_cast<long long>(windowWidth) * pictureHeight;
  const long long tall = static_cast<long long>(windowHeight) * pictureWidth;
  PixelRect r;
  if (wide > tall) {  // bars left and right
    r.height = windowHeight;
    r.width = static_cast<int>((tall + pictureHeight / 2) / pictureHeight);
  } else {  // bars above and below, or none
    r.width = windowWidth;
    r.height = static_cast<int>((wide + pictureWidth / 2) / pictureWidth);
  }
  r.x = (windowWidth - r.width) / 2;
  r.y = (windowHeight - r.height) / 2;
  return r;
}
