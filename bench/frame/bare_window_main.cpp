// The floor under the game's start-up: the same window with the same OpenGL
// 3.3 core context, presented once with nothing drawn, its time written on
// stdout.
#include "monotonic_stamp.h"
#include "platform/window.h"

int main() {
  WindowSettings settings;
  settings.title = "bare window";
  Window window;
  if (window.Open(settings) != StartupError::None) return 1;
  window.SwapBuffers();
  PrintFirstFrameStamp();
  window.Close();
  return 0;
}
