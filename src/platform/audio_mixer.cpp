#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;  // one source frame in fixed point
constexpr float kFractionScale = 1.0f / 4294967296.0f;
constexpr float kPerRampFrame = 1.0f / kRampFrames;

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

// One sound read at a fixed-point position and stepped through at its own
// rate, interpolating linearly between neighbouring frames. A looping
// cursor interpolates the last frame toward the first, so the wrap has no
// seam.
template <uint16_t Channels, uint16_t Bits>
class Source {
 public:
  explicit Source(const SoundData& data)
      : bytes(data.bytes),
        frameCount(data.FrameCount()),
        end(static_cast<uint64_t>(frameCount) << 32),
        step((static_cast<uint64_t>(data.format.sampleRate) << 32) / kOutputRate) {}

  StereoFrame At(uint64_t position, bool looping) const {
    const auto index = static_cast<uint32_t>(position >> 32);
    uint32_t next = index + 1;
    if (next == frameCount) next = looping ? 0 : index;
    const StereoFrame a = LoadFrame<Channels, Bits>(bytes, index);
    const StereoFrame b = LoadFrame<Channels, Bits>(bytes, next);
    const float t = static_cast<float>(position & (kOne - 1)) * kFractionScale;
    return {a.left + (b.left - a.left) * t, a.right + (b.right - a.right) * t};
  }

  // One output frame on; false when a one-shot has run off its end.
  bool Advance(uint64_t& position, bool looping) const {
    position += step;
    if (position < end) return true;
    position %= end;
    return looping;
  }

 private:
  const uint8_t* bytes;
  uint32_t frameCount;
  uint64_t end;
  uint64_t step;
};

void Accumulate(float* at, float gain, StereoFrame frame) {
  at[0] += gain * frame.left;
  at[1] += gain * frame.right;
}

template <uint16_t Channels, uint16_t Bits>
void MixFrames(const SoundData& data, VoiceState& state, float* mix, uint32_t frames) {
  const Source<Channels, Bits> source(data);
  for (uint32_t i = 0; i < frames && state.tailLevel > 0; ++i) {
    --state.tailLevel;
    const float gain = state.gain * (static_cast<float>(state.tailLevel) * kPerRampFrame);
    Accumulate(mix + 2 * i, gain, source.At(state.tailPosition, state.tailLooping));
    if (!source.Advance(state.tailPosition, state.tailLooping)) state.tailLevel = 0;
  }
  for (uint32_t i = 0; i < frames && state.playing; ++i) {
    float gain = state.gain;
    if (state.level < kRampFrames) {
      ++state.level;
      gain *= static_cast<float>(state.level) * kPerRampFrame;
    }
    Accumulate(mix + 2 * i, gain, source.At(state.position, state.looping));
    if (!source.Advance(state.position, state.looping)) {
      state.playing = false;
      state.position = 0;
    }
  }
}

// Where the voice goes from what it was to what the game now asks: what
// was heard and now stops, or is left behind by a jump, fades out as the
// tail; what now plays from the middle of its sound, or from where it
// jumped to, fades in. A start from the top of a sound needs no fade: the
// sound's own beginning is its attack, and the jump sound keeps it whole.
void ChangeVoice(VoiceState& state, bool playing, bool looping, uint64_t position) {
  const bool jumped = position != state.position;
  if (state.playing && (!playing || jumped)) {
    // A tail still fading from an earlier change is cut short here. A
    // callback outlasts a ramp, so on the device there never is one.
    state.tailPosition = state.position;
    state.tailLooping = state.looping;
    state.tailLevel = state.level;
  }
  if (playing && (state.playing ? jumped : position != 0)) {
    state.level = 0;
  } else if (playing && !state.playing) {
    state.level = kRampFrames;
  }
  state.playing = playing;
  state.looping = looping;
  state.position = position;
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
  if (!state.playing && state.tailLevel == 0) return;
  if (!IsPlayable(data.format) || data.FrameCount() == 0 || state.Frame() >= data.FrameCount()) {
    // Nothing to hear; a one-shot is over at once, as it would be at its end.
    state.tailLevel = 0;
    if (state.playing && !state.looping) state = VoiceState{false, false, 0, state.gain};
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
  bool playing = state.playing;
  bool looping = state.looping;
  uint64_t position = state.position;
  uint32_t transport = control.transport.load(std::memory_order_acquire);
  uint64_t seek = control.seek.load(std::memory_order_acquire);
  for (uint32_t again; (again = control.transport.load(std::memory_order_acquire)) != transport;) {
    transport = again;
    seek = control.seek.load(std::memory_order_acquire);
  }
  if (transport != voice.seenTransport) {
    voice.seenTransport = transport;
    playing = (transport & VoiceControl::kPlayBit) != 0;
    if (playing) looping = (transport & VoiceControl::kLoopBit) != 0;
  }
  const auto seekRequest = static_cast<uint32_t>(seek >> 32);
  if (seekRequest != voice.seenSeekRequest) {
    voice.seenSeekRequest = seekRequest;
    const auto bytePosition = static_cast<uint32_t>(seek);
    const uint32_t perFrame = voice.data.format.BytesPerFrame();
    // A position outside the buffer's whole frames is refused and the old
    // one kept.
    if (perFrame && bytePosition / perFrame < voice.data.FrameCount()) {
      position = static_cast<uint64_t>(bytePosition / perFrame) << 32;
    }
  }
  ChangeVoice(state, playing, looping, position);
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
