// A stand-in for a desktop's window manager on the test display, for as
// long as it lives: it maps and configures windows as their programs ask,
// and carries out the fullscreen requests (_NET_WM_STATE) that every
// desktop's manager honours, by covering the screen. Without one, Xvfb
// leaves such a request unanswered.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

class StandInWindowManager {
 public:
  StandInWindowManager();
  StandInWindowManager(const StandInWindowManager&) = delete;
  StandInWindowManager& operator=(const StandInWindowManager&) = delete;
  ~StandInWindowManager();

  // False when there is no display or another manager already runs.
  bool running() const { return thread_.joinable(); }

 private:
  struct State;  // the X connection and what it keeps, in the .cpp with Xlib
  std::unique_ptr<State> state_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
