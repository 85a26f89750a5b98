#include "app/main_loop.h"

#include "app/frame_driver.h"
#include "sound/sound_buffers.h"

namespace {

// Long enough for the processor to idle, short enough that a returning
// window is answered before anyone notices.
constexpr int kRestMilliseconds = 100;

}  // namespace

LoopPass MainLoop::RunPass() {
  Window& window = session_.window();
  if (!window.PumpEvents() || window.WasPressed(Key::Escape)) return LoopPass::Quit;
  if (window.WasPressed(Key::FullscreenChord)) window.ToggleFullscreen();
  if (!window.IsActive()) {
    Rest();
    return LoopPass::Rest;
  }
  Hold(false);
  frameFunction();
  return LoopPass::Frame;
}

void MainLoop::Rest() {
  Hold(true);
  // Keeps an uncovered or resized window showing the picture it stopped at.
  session_.gl().ShowAgain();
  session_.window().WaitForEvent(kRestMilliseconds);
}

void MainLoop::Hold(bool hold) {
  if (held_ == hold) return;
  held_ = hold;
  PauseSound(hold);
}
