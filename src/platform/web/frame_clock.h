// Turns the browser's animation callbacks, which come at the display's rate
// (60, 120, 144 Hz or whatever it is), into game frames at exactly 60 a
// second: the game's speeds are per frame, so it must never step faster, and
// a callback that owes no frame draws nothing.
#pragma once

class FrameClock {
 public:
  static constexpr double kPeriodMs = 1000.0 / 60.0;
  // Callbacks are not perfectly regular; a callback's first frame may run
  // this much early so that a 60 Hz display gets one frame a callback instead
  // of zero, then two. What is run early is owed back, so the count never
  // runs ahead by more than this.
  static constexpr double kEarlyMs = kPeriodMs / 4;
  // After a stall (a hidden tab, a long load) the game slows down rather
  // than racing through the missed frames: a callback runs at most this
  // many, a tenth of a second's worth. Only one of them is drawn, so the
  // others cost next to nothing; a page on a software renderer is called
  // back as much as four periods apart, and must not lose time by it.
  static constexpr int kMaxCatchUp = 6;

  // The frames to run for a callback at `nowMs` (a steady clock in
  // milliseconds). The first callback runs one at once.
  int FramesDue(double nowMs);
  // Starts afresh: the next callback runs one frame at once.
  void Restart() { started_ = false; }

 private:
  bool started_ = false;
  double lastMs_ = 0;
  double owedMs_ = 0;
};
