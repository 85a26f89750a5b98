// One pass of the program's main loop: every waiting event first, then one
// frame of the game, or, while the window is out of the player's way, a rest
// in which nothing of the game moves and the music holds its place.
#pragma once

#include "app/game_session.h"

enum class LoopPass { Quit, Frame, Rest };

class MainLoop {
 public:
  explicit MainLoop(GameSession& session) : session_(session) {}
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;
  ~MainLoop() { Hold(false); }

  // Quit after Escape or a close request. The fullscreen chord is the
  // window's business and never reaches the game. A window that is
  // minimised, unmapped or has lost the focus gets a rest instead of a
  // frame: the last picture shown again, then a sleep until an event or a
  // tenth of a second. The first frame after a rest is one frame after the
  // last; the pacing starts afresh and does not catch up.
  LoopPass RunPass();
  bool resting() const { return held_; }

 private:
  void Rest();
  void Hold(bool hold);

  GameSession& session_;
  bool held_ = false;
};
