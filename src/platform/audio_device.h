// The sound card at 44100 Hz, 16-bit stereo, about 1024 frames a callback,
// fed by an AudioMixer on the audio thread: SDL audio on the desktop
// (audio_device.cpp), Web Audio in a page (web/audio_device_web.cpp).
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice() { Close(); }

  // Opens the default output and starts it. False when there is none, with
  // the reason in *why when asked.
  bool Open(const char** why = nullptr);
  void Close();
  bool IsOpen() const { return device != 0; }
  // A paused device asks the mixer for nothing, so every voice keeps its
  // place until it resumes.
  void Pause(bool pause);
  bool IsPaused() const { return paused; }

  // Start-up and shutdown only: each holds the device's lock for the few
  // instructions it takes to change the voice list.
  bool Add(Voice* voice);
  void Remove(Voice* voice);

  // The audio thread's call for the next `frames` frames of interleaved
  // stereo output.
  void Fill(int16_t* stereo, uint32_t frames) { mixer.Mix(stereo, frames); }

 private:
  uint32_t device = 0;
  bool subsystemStarted = false;
  bool paused = false;
  AudioMixer mixer;
};
