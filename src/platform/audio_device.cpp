#include "platform/audio_device.h"

#include <SDL.h>

namespace {

void FillFromSdl(void* self, Uint8* stream, int length) {
  const auto frames = static_cast<uint32_t>(length) / (kOutputChannels * sizeof(int16_t));
  static_cast<AudioDevice*>(self)->Fill(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

bool AudioDevice::Open(const char** why) {
  if (device) return true;
  if (why != nullptr) *why = "";
  if (!subsystemStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why != nullptr) *why = SDL_GetError();
    return false;
  }
  subsystemStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kOutputRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(kOutputChannels);
  wanted.samples = 1024;
  wanted.callback = FillFromSdl;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // mixer always writes the same format.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  // Without a device the subsystem stays up until Close: stopping it waits
  // for SDL's device-watching thread, which would hold up the first frame.
  if (!device) {
    if (why != nullptr) *why = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
  return true;
}

void AudioDevice::Pause(bool pause) {
  paused = pause;
  // SDL takes the device's lock: no callback is halfway through once it returns.
  if (device) SDL_PauseAudioDevice(device, pause ? 1 : 0);
}

void AudioDevice::Close() {
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
  if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted = false;
  paused = false;
}

bool AudioDevice::Add(Voice* voice) {
  if (!device) return false;
  SDL_LockAudioDevice(device);
  const bool added = mixer.Add(voice);
  SDL_UnlockAudioDevice(device);
  return added;
}

void AudioDevice::Remove(Voice* voice) {
  if (!device) return;
  SDL_LockAudioDevice(device);
  mixer.Remove(voice);
  SDL_UnlockAudioDevice(device);
}
