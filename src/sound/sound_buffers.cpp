#include "sound/sound_buffers.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_sound_buffer.h"
#include "sound/wave_file.h"

namespace {

constexpr uint16_t kExtensibleTag = 0xFFFE;
// Larger than any sound a buffer may hold; a file that declares more is
// damaged, and we would rather not try to allocate it.
constexpr uint32_t kMaxSoundBytes = 0x0FFFFFFF;

struct LoadedSound {
  SoundBuffer** handle;
  SoundBuffer* previous;  // what the handle held before
  std::unique_ptr<SoundBuffer> buffer;
  Voice* voice;  // null for a silent buffer
};

struct SoundSystem {
  AudioDevice device;
  std::vector<LoadedSound> loaded;
  bool toldNoSound = false;

  // At exit without ReleaseSound: stop the audio thread before the buffers
  // go, and leave the handles alone, since they may be gone already.
  ~SoundSystem() { device.Close(); }

  void Unload(LoadedSound& sound) {
    if (sound.voice) device.Remove(sound.voice);
    *sound.handle = sound.previous;
    sound.buffer.reset();
  }

  // Drops an earlier load into the same handle; returns what the handle
  // held before any load.
  SoundBuffer* Forget(SoundBuffer** handle) {
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
      if (it->handle != handle) continue;
      SoundBuffer* const previous = it->previous;
      Unload(*it);
      loaded.erase(it);
      return previous;
    }
    return *handle;
  }

  void Release() {
    for (LoadedSound& sound : loaded) Unload(sound);
    loaded.clear();
    device.Close();
  }
};

SoundSystem& Sound() {
  static SoundSystem system;
  return system;
}

void TellNoSound(const char* why) {
  SoundSystem& sound = Sound();
  if (sound.toldNoSound) return;
  sound.toldNoSound = true;
  std::fprintf(stderr, "Quillane: no sound (%s)\n", why);
}

void TellUnplayable(const char* fileName, const std::string& why) {
  std::fprintf(stderr, "Quillane: cannot play %s: %s\n", fileName, why.c_str());
}

// The PCM layout of a format record; false if the mixer cannot play it.
bool ToPcm(const WaveFormat& wave, PcmFormat* pcm) {
  const bool pcmSubformat = wave.formatTag == kExtensibleTag && wave.extra.size() >= 22 &&
                            wave.extra[6] == WaveFormat::kPcm && wave.extra[7] == 0;
  if (wave.formatTag != WaveFormat::kPcm && !pcmSubformat) return false;
  *pcm = PcmFormat{wave.samplesPerSec, wave.channels, wave.bitsPerSample};
  return IsPlayable(*pcm) && wave.blockAlign == pcm->BytesPerFrame();
}

std::string Describe(const WaveFormat& wave) {
  return "format " + std::to_string(wave.formatTag) + ", " + std::to_string(wave.channels) +
         " channels, " + std::to_string(wave.bitsPerSample) + " bits, " +
         std::to_string(wave.samplesPerSec) + " Hz is not supported";
}

// Reads the whole sound; on failure says why and returns null. A data chunk
// that declares more bytes than the file holds gives what the file holds.
std::unique_ptr<MixedSoundBuffer> ReadSound(const char* fileName) {
  WaveFile wave;
  if (!wave.Open(fileName)) {
    TellUnplayable(fileName, wave.Format() ? "no data chunk" : "not a readable WAV file");
    return nullptr;
  }
  PcmFormat pcm;
  if (!ToPcm(*wave.Format(), &pcm)) {
    TellUnplayable(fileName, Describe(*wave.Format()));
    return nullptr;
  }
  const uint32_t size = wave.DataBytesInFile();
  if (size < pcm.BytesPerFrame() || size > kMaxSoundBytes) {
    TellUnplayable(fileName, size > kMaxSoundBytes ? "data chunk too large" : "no sample data");
    return nullptr;
  }
  std::vector<uint8_t> bytes(size);
  uint32_t read = 0;
  if (!wave.Read(bytes.data(), size, &read)) {
    TellUnplayable(fileName, "read error");
    return nullptr;
  }
  return std::make_unique<MixedSoundBuffer>(pcm, std::move(bytes));
}

}  // namespace

void InitSound() {
  SoundSystem& sound = Sound();
  const char* why = nullptr;
  if (!sound.device.Open(&why)) TellNoSound(why);
}

void LoadSound(SoundBuffer*& handle, const char* fileName) {
  SoundSystem& sound = Sound();
  SoundBuffer* const previous = sound.Forget(&handle);
  LoadedSound loaded{&handle, previous, nullptr, nullptr};
  if (!sound.device.IsOpen()) TellNoSound("no audio device");
  std::unique_ptr<MixedSoundBuffer> mixed = sound.device.IsOpen() ? ReadSound(fileName) : nullptr;
  if (mixed && !sound.device.Add(&mixed->MixerVoice())) {
    TellUnplayable(fileName, "too many sounds");
    mixed.reset();
  }
  if (mixed) {
    loaded.voice = &mixed->MixerVoice();
    loaded.buffer = std::move(mixed);
  } else {
    loaded.buffer = std::make_unique<SilentSoundBuffer>();
  }
  handle = loaded.buffer.get();
  sound.loaded.push_back(std::move(loaded));
}

void PauseSound(bool paused) { Sound().device.Pause(paused); }

void ReleaseSound() { Sound().Release(); }
