// Mixes whole-sound buffers into 16-bit stereo at 44100 Hz.
//
// A voice that the game cuts off while it is heard (a stop, a jump to
// another position while playing) fades out over a few milliseconds from
// where it was, and a voice that starts in the middle of its sound (or at
// the place it jumped to) fades in, so neither clicks. The fading out is a
// second cursor, the tail, which runs on from the old place on its own: the
// position the game set or stopped at is left exactly where it was.
//
// Two threads meet here. The game thread drives each voice through its
// VoiceControl (Play, Stop, SetPosition, SetVolume): plain atomic stores, no
// lock and no allocation. The mixing thread owns each VoiceState and, at the
// start of every Mix, takes over what the game asked for since the last one.
// The mixing itself is a function of the sound data and a VoiceState, so it
// runs just as well offline, without a device.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;

// Linear PCM: 8-bit unsigned or 16-bit signed little-endian, mono or stereo,
// channels interleaved.
struct PcmFormat {
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint16_t bitsPerSample = 0;

  uint32_t BytesPerFrame() const { return channels * (bitsPerSample / 8u); }
};

// Rates from 100 Hz to 192 kHz, 1 or 2 channels, 8 or 16 bits.
bool IsPlayable(const PcmFormat& format);

// The samples of one sound; they stay unchanged while the voice is mixed.
struct SoundData {
  PcmFormat format;
  const uint8_t* bytes = nullptr;
  uint32_t byteCount = 0;

  uint32_t FrameCount() const {
    const uint32_t perFrame = format.BytesPerFrame();
    return perFrame ? byteCount / perFrame : 0;
  }
};

// Linear gain of an attenuation in hundredths of a decibel: 0 is 1, -100 is
// about 0.891, -10000 (and below) is 0. Boosts are not possible: above 0
// counts as 0.
float GainFromHundredthsOfDb(int32_t hundredthsOfDb);

// How long a fade in or out lasts, in output frames: 5 ms. Long enough that
// a full-scale jump becomes steps of under 150 in 32768, short enough to
// hear as a cut, not a fade. It is shorter than any callback the device
// asks for (1024 frames), so a tail is over before the next requests are
// taken.
constexpr uint32_t kRampFrames = kOutputRate / 200;

// What the mixing thread knows of one voice.
struct VoiceState {
  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // in source frames, 32.32 fixed point
  float gain = 1;
  // How far the fade in has come, out of kRampFrames; kRampFrames is none.
  uint32_t level = kRampFrames;
  // What the voice played before it was stopped or moved, fading out on
  // its own cursor. Silent once tailLevel is 0.
  uint64_t tailPosition = 0;
  uint32_t tailLevel = 0;
  bool tailLooping = false;

  uint32_t Frame() const { return static_cast<uint32_t>(position >> 32); }
};

// Adds `frames` output frames of one voice to `mix` (interleaved stereo) and
// advances its state: a looping voice wraps to its start without a gap, a
// one-shot that reaches its end stops and goes back to position 0. A fade
// in goes on, and the tail fades out, across calls.
void MixVoice(const SoundData& data, VoiceState& state, float* mix, uint32_t frames);

struct Voice;

// The game thread's side of a voice. Only the latest request of each kind
// matters, so each is one atomic word that the mixer compares with what it
// saw last: a Play or Stop (with its flags) and a position.
class VoiceControl {
 public:
  void Play(bool looping);
  void Stop();
  void SetPosition(uint32_t bytePosition);
  void SetVolume(int32_t hundredthsOfDb) { volume.store(hundredthsOfDb, std::memory_order_relaxed); }

 private:
  friend void ApplyRequests(Voice& voice);
  static constexpr uint32_t kPlayBit = 2;
  static constexpr uint32_t kLoopBit = 1;

  std::atomic<uint32_t> transport{0};  // request number << 2 | play | looping
  std::atomic<uint64_t> seek{0};       // request number << 32 | byte position
  std::atomic<int32_t> volume{0};
  uint32_t transportRequests = 0;  // game thread only
  uint32_t seekRequests = 0;       // game thread only
};

struct Voice {
  SoundData data;
  VoiceControl control;
  VoiceState state;  // mixing thread only

  uint32_t seenTransport = 0;  // mixing thread only
  uint32_t seenSeekRequest = 0;
  int32_t seenVolume = 0;
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 8;

  // Adding and removing must not overlap a Mix: the device holds its lock
  // around them. False when every slot is taken.
  bool Add(Voice* voice);
  void Remove(Voice* voice);

  // Fills `frames` interleaved stereo frames.
  void Mix(int16_t* output, uint32_t frames);

 private:
  static constexpr uint32_t kChunkFrames = 512;

  Voice* voices[kMaxVoices] = {};
  float accumulator[kChunkFrames * kOutputChannels] = {};
};

// Takes over the game thread's latest requests for one voice.
void ApplyRequests(Voice& voice);
