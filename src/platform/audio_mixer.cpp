#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;  // one source frame in fixed point
constexpr float kFractionScale = 1.0f / 4294967296.0f;

struct StereoFrame {
  float left, right;
};

template <uint16_t Bits>
float LoadSample(const uint8_t* at) {
  if constexpr (Bits == 8) {
    return (static_cast<int>(at[0]) - 128) * (1.0f / 128.0f);
  } else {
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
    return value * (1.0f / 32768.0f);
  }
}

template <uint16_t Channels, uint16_t Bits>
StereoFrame LoadFrame(const uint8_t* bytes, uint32_t index) {
  constexpr uint32_t kSampleBytes = Bits / 8;
  const uint8_t* at = bytes + static_cast<size_t>(index) * Channels * kSampleBytes;
  const float left = LoadSample<Bits>(at);
  if constexpr (Channels == 2) return {left, LoadSample<Bits>(at + kSampleBytes)};
  return {left, left};
}

// Steps through the source at its own rate, interpolating linearly between
// neighbouring frames. A looping voice interpolates its last frame toward
// its first, so the wrap has no seam.
template <uint16_t Channels, uint16_t Bits>
void MixFrames(const SoundData& data, VoiceState& state, float* mix, uint32_t frames) {
  const uint32_t frameCount = data.FrameCount();
  const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
  const uint64_t step = (static_cast<uint64_t>(data.format.sampleRate) << 32) / kOutputRate;
  for (uint32_t i = 0; i < frames && state.playing; ++i) {
    const uint32_t index = state.Frame();
    uint32_t next = index + 1;
    if (next == frameCount) next = state.looping ? 0 : index;
    const StereoFrame a = LoadFrame<Channels, Bits>(data.bytes, index);
    const StereoFrame b = LoadFrame<Channels, Bits>(data.bytes, next);
    const float t = static_cast<float>(state.position & (kOne - 1)) * kFractionScale;
    mix[2 * i] += state.gain * (a.left + (b.left - a.left) * t);
    mix[2 * i + 1] += state.gain * (a.right + (b.right - a.right) * t);
    state.position += step;
    if (state.position < end) continue;
    if (state.looping) {
      state.position %= end;
    } else {
      state.playing = false;
      state.position = 0;
    }
  }
}

int16_t ToOutputSample(float value) {
  const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

bool IsPlayable(const PcmFormat& format) {
  return format.sampleRate >= 100 && format.sampleRate <= 192000 &&
         (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

float GainFromHundredthsOfDb(int32_t hundredthsOfDb) {
  if (hundredthsOfDb <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::min(hundredthsOfDb, 0) / 2000.0));
}

void MixVoice(const SoundData& data, VoiceState& state, float* mix, uint32_t frames) {
  if (!state.playing) return;
  if (!IsPlayable(data.format) || data.FrameCount() == 0 || state.Frame() >= data.FrameCount()) {
    // Nothing to hear; a one-shot is over at once, as it would be at its end.
    if (!state.looping) state = VoiceState{false, false, 0, state.gain};
    return;
  }
  const bool stereo = data.format.channels == 2;
  if (data.format.bitsPerSample == 8) {
    stereo ? MixFrames<2, 8>(data, state, mix, frames) : MixFrames<1, 8>(data, state, mix, frames);
  } else {
    stereo ? MixFrames<2, 16>(data, state, mix, frames) : MixFrames<1, 16>(data, state, mix, frames);
  }
}

void VoiceControl::Play(bool looping) {
  ++transportRequests;
  transport.store(transportRequests << 2 | kPlayBit | (looping ? kLoopBit : 0u),
                  std::memory_order_release);
}

void VoiceControl::Stop() {
  ++transportRequests;
  transport.store(transportRequests << 2, std::memory_order_release);
}

void VoiceControl::SetPosition(uint32_t bytePosition) {
  ++seekRequests;
  seek.store(static_cast<uint64_t>(seekRequests) << 32 | bytePosition, std::memory_order_release);
}

// The two words are read as one consistent pair: the transport word, the
// position, and the transport word again until it holds still. A Play that
// follows a SetPosition is then always seen with that position, and a Stop
// that precedes one (the game over stops the music, then rewinds it) is never
// missed while the rewind is taken, which would play the start of the song
// for one callback and leave the next game's music a callback in.
void ApplyRequests(Voice& voice) {
  VoiceControl& control = voice.control;
  VoiceState& state = voice.state;
  uint32_t transport = control.transport.load(std::memory_order_acquire);
  uint64_t seek = control.seek.load(std::memory_order_acquire);
  for (uint32_t again; (again = control.transport.load(std::memory_order_acquire)) != transport;) {
    transport = again;
    seek = control.seek.load(std::memory_order_acquire);
  }
  if (transport != voice.seenTransport) {
    voice.seenTransport = transport;
    state.playing = (transport & VoiceControl::kPlayBit) != 0;
    if (state.playing) state.looping = (transport & VoiceControl::kLoopBit) != 0;
  }
  const auto seekRequest = static_cast<uint32_t>(seek >> 32);
  if (seekRequest != voice.seenSeekRequest) {
    voice.seenSeekRequest = seekRequest;
    const auto bytePosition = static_cast<uint32_t>(seek);
    const uint32_t perFrame = voice.data.format.BytesPerFrame();
    // A position outside the buffer's whole frames is refused and the old
    // one kept.
    if (perFrame && bytePosition / perFrame < voice.data.FrameCount()) {
      state.position = static_cast<uint64_t>(bytePosition / perFrame) << 32;
    }
  }
  const int32_t volume = control.volume.load(std::memory_order_relaxed);
  if (volume != voice.seenVolume) {
    voice.seenVolume = volume;
    state.gain = GainFromHundredthsOfDb(volume);
  }
}

bool AudioMixer::Add(Voice* voice) {
  if (std::find(std::begin(voices), std::end(voices), voice) != std::end(voices)) return true;
  Voice** slot = std::find(std::begin(voices), std::end(voices), nullptr);
  if (slot == std::end(voices)) return false;
  *slot = voice;
  return true;
}

void AudioMixer::Remove(Voice* voice) {
  for (Voice*& slot : voices) {
    if (slot == voice) slot = nullptr;
  }
}

void AudioMixer::Mix(int16_t* output, uint32_t frames) {
  for (Voice* voice : voices) {
    if (voice) ApplyRequests(*voice);
  }
  while (frames > 0) {
    const uint32_t chunk = std::min(frames, kChunkFrames);
    std::fill_n(accumulator, chunk * kOutputChannels, 0.0f);
    for (Voice* voice : voices) {
      if (voice) MixVoice(voice->data, voice->state, accumulator, chunk);
    }
    for (uint32_t i = 0; i < chunk * kOutputChannels; ++i) output[i] = ToOutputSample(accumulator[i]);
    output += chunk * kOutputChannels;
    frames -= chunk;
  }
}
