#include "platform/frame_pacer.h"

#include <thread>

FramePacer::Clock::time_point FramePacer::NextPresentTime(Clock::time_point now) {
  // Counting from when the previous frame was due, not from when the sleep
  // happened to end, keeps oversleeping from piling up into drift.
  Clock::time_point due = started_ ? due_ + kPeriod : now;
  started_ = true;
  due_ = due < now ? now : due;
  return due_;
}

void FramePacer::Wait() {
  if (!enabled_) return;
  Clock::time_point now = Clock::now();
  Clock::time_point due = NextPresentTime(now);
  if (due > now) std::this_thread::sleep_until(due);
}
