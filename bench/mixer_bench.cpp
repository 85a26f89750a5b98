// One audio callback's worth of mixing (1024 frames, about 23 ms of sound)
// with all three game buffers playing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_sound_buffer.h"

namespace {

std::vector<uint8_t> Noise(uint32_t bytes) {
  std::vector<uint8_t> out(bytes);
  uint32_t seed = 12345;
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

// With `rewinding`, every callback each buffer is moved while it plays, so
// each has a tail fading out and a fade in for the first 5 ms: far more
// than the game ever asks, which moves a buffer a few times a run.
void MixThreeBuffers(benchmark::State& state, PcmFormat music, PcmFormat jump, PcmFormat sad,
                     bool rewinding = false) {
  const auto seconds = [](PcmFormat f, double s) {
    return static_cast<uint32_t>(f.sampleRate * s) * f.BytesPerFrame();
  };
  MixedSoundBuffer musicBuffer(music, Noise(seconds(music, 20)));
  MixedSoundBuffer jumpBuffer(jump, Noise(seconds(jump, 0.3)));
  MixedSoundBuffer sadBuffer(sad, Noise(seconds(sad, 4)));
  AudioMixer mixer;
  for (MixedSoundBuffer* buffer : {&musicBuffer, &jumpBuffer, &sadBuffer}) {
    mixer.Add(&buffer->MixerVoice());
    buffer->Play(0, 0, DSBPLAY_LOOPING);
  }
  musicBuffer.SetVolume(-100);
  std::vector<int16_t> out(2 * 1024);
  uint32_t callback = 0;
  for (auto _ : state) {
    if (rewinding) {
      for (MixedSoundBuffer* buffer : {&musicBuffer, &jumpBuffer, &sadBuffer}) {
        buffer->SetCurrentPosition(callback % 2 ? 0 : 64);
      }
      ++callback;
    }
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}

// The game's own sounds: 16-bit stereo at the output rate.
void BM_MixCallback_ThreeBuffers_44k16Stereo(benchmark::State& state) {
  const PcmFormat cd{44100, 2, 16};
  MixThreeBuffers(state, cd, cd, cd);
}
BENCHMARK(BM_MixCallback_ThreeBuffers_44k16Stereo);

// The game's own sounds, each moved while it plays, every callback.
void BM_MixCallback_ThreeBuffers_44k16Stereo_Fading(benchmark::State& state) {
  const PcmFormat cd{44100, 2, 16};
  MixThreeBuffers(state, cd, cd, cd, true);
}
BENCHMARK(BM_MixCallback_ThreeBuffers_44k16Stereo_Fading);

// Every buffer converted: other rates, mono, 8 bit.
void BM_MixCallback_ThreeBuffers_Converted(benchmark::State& state) {
  MixThreeBuffers(state, PcmFormat{22050, 1, 8}, PcmFormat{48000, 2, 8}, PcmFormat{11025, 1, 16});
}
BENCHMARK(BM_MixCallback_ThreeBuffers_Converted);

}  // namespace
