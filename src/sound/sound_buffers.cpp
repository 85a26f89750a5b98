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

// What a WAV file gives the mixer: its format and how long its buffer is.
struct SoundLayout {
  PcmFormat pcm;
  uint32_t bufferBytes = 0;  // as the data chunk declares
  uint32_t bytesInFile = 0;  // at most bufferBytes
};

// Opens the file and checks that it can be played; on failure says why in
// *why. A data chunk that declares more than the file holds still gets its
// declared length, as long as that length is believable: the sound then
// loops at the pace it was made for, silent where the file was cut.
bool OpenPlayable(WaveFile& wave, const char* fileName, SoundLayout* layout, std::string* why) {
  if (!wave.Open(fileName)) {
    *why = wave.Format() ? "no data chunk" : "not a readable WAV file";
    return false;
  }
  if (!ToPcm(*wave.Format(), &layout->pcm)) {
    *why = Describe(*wave.Format());
    return false;
  }
  layout->bytesInFile = wave.DataBytesInFile();
  // A size beyond any real sound is damage, not a length to honour.
  layout->bufferBytes = wave.DataSize() <= kMaxSoundBytes ? wave.DataSize() : layout->bytesInFile;
  if (layout->bufferBytes > kMaxSoundBytes) {
    *why = "data chunk too large";
    return false;
  }
  if (layout->bytesInFile < layout->pcm.BytesPerFrame()) {
    *why = "no sample data";
    return false;
  }
  return true;
}

// Reads the whole sound; on failure says why and returns null.
std::unique_ptr<MixedSoundBuffer> ReadSound(const char* fileName) {
  WaveFile wave;
  SoundLayout layout;
  std::string why;
  if (!OpenPlayable(wave, fileName, &layout, &why)) {
    TellUnplayable(fileName, why);
    return nullptr;
  }
  // 8-bit samples are unsigned: their silence is the middle value.
  const uint8_t silence = layout.pcm.bitsPerSample == 8 ? 0x80 : 0;
  std::vector<uint8_t> bytes(layout.bufferBytes, silence);
  uint32_t read = 0;
  if (!wave.Read(bytes.data(), layout.bytesInFile, &read)) {
    TellUnplayable(fileName, "read error");
    return nullptr;
  }
  return std::make_unique<MixedSoundBuffer>(layout.pcm, std::move(bytes));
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

std::string SoundFileProblem(const char* fileName) {
  WaveFile wave;
  SoundLayout layout;
  std::string why;
  if (!OpenPlayable(wave, fileName, &layout, &why)) return why;
  if (layout.bytesInFile < layout.bufferBytes) {
    return "cut short: holds " + std::to_string(layout.bytesInFile) + " of its " +
           std::to_string(layout.bufferBytes) + " sample bytes; the rest plays as silence";
  }
  return {};
}
