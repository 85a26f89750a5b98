// A whole-sound buffer as the game drives it: play from the current
// position (once or looping), stop keeping the position, rewind, and an
// attenuation in hundredths of a decibel.
#pragma once

#include <cstdint>

constexpr uint32_t DSBPLAY_LOOPING = 1;

class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  virtual void Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  virtual void Stop() = 0;
  virtual void SetCurrentPosition(uint32_t bytePosition) = 0;
  // 0 is full volume, -10000 silence.
  virtual void SetVolume(int32_t hundredthsOfDb) = 0;
};

// Keeps the state a real buffer would have, and makes no sound: stands in
// when there is no audio device or no file.
class SilentSoundBuffer : public SoundBuffer {
 public:
  void Play(uint32_t, uint32_t, uint32_t flags) override {
    playing = true;
    looping = (flags & DSBPLAY_LOOPING) != 0;
  }
  void Stop() override { playing = false; }
  void SetCurrentPosition(uint32_t bytePosition) override { position = bytePosition; }
  void SetVolume(int32_t hundredthsOfDb) override { volume = hundredthsOfDb; }

  bool playing = false;
  bool looping = false;
  uint32_t position = 0;
  int32_t volume = 0;
};
