// A SoundBuffer whose samples the mixer plays: the whole sound, kept in its
// own format and converted while it is mixed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/sound_buffer.h"

class MixedSoundBuffer : public SoundBuffer {
 public:
  MixedSoundBuffer(PcmFormat format, std::vector<uint8_t> samples) : bytes(std::move(samples)) {
    voice.data = SoundData{format, bytes.data(), static_cast<uint32_t>(bytes.size())};
  }
  MixedSoundBuffer(const MixedSoundBuffer&) = delete;
  MixedSoundBuffer& operator=(const MixedSoundBuffer&) = delete;

  void Play(uint32_t, uint32_t, uint32_t flags) override {
    voice.control.Play((flags & DSBPLAY_LOOPING) != 0);
  }
  void Stop() override { voice.control.Stop(); }
  void SetCurrentPosition(uint32_t bytePosition) override { voice.control.SetPosition(bytePosition); }
  void SetVolume(int32_t hundredthsOfDb) override { voice.control.SetVolume(hundredthsOfDb); }

  // What the mixer plays. Its state belongs to the mixing thread.
  Voice& MixerVoice() { return voice; }

 private:
  std::vector<uint8_t> bytes;
  Voice voice;
};
