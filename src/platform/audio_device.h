// The sound card: SDL audio at 44100 Hz, 16-bit stereo, about 1024 frames a
// callback, fed by an AudioMixer on SDL's audio thread.
#pragma once

#include <SDL_audio.h>

#include "platform/audio_mixer.h"

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice() { Close(); }

  // Opens the default output and starts it. False when there is none;
  // SDL_GetError() then says why.
  bool Open();
  void Close();
  bool IsOpen() const { return device != 0; }

  // Start-up and shutdown only: each holds the device's lock for the few
  // instructions it takes to change the voice list.
  bool Add(Voice* voice);
  void Remove(Voice* voice);

 private:
  static void Fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device = 0;
  bool subsystemStarted = false;
  AudioMixer mixer;
};
