// The calls a frame makes on a sound buffer, and the mixing on the audio
// thread, must not touch the heap: count every allocation made meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio_mixer.h"
#include "platform/audio_sound_buffer.h"
#include "wav_files.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace

// GCC sees these as the built-in new and delete and takes the malloc/free
// pair inside them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(SoundNoAlloc, BufferCallsAndMixingAllocateNothing) {
  MixedSoundBuffer music(PcmFormat{44100, 2, 16}, Bytes(4 * 5000, 1));
  MixedSoundBuffer jump(PcmFormat{22050, 1, 8}, Bytes(700, 200));
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Add(&music.MixerVoice()));
  ASSERT_TRUE(mixer.Add(&jump.MixerVoice()));
  int16_t out[2 * 1024];
  counting = true;
  for (int frame = 0; frame < 600; ++frame) {
    music.SetVolume(-100);
    music.Play(0, 0, DSBPLAY_LOOPING);
    if (frame % 40 == 0) jump.Play(0, 0, 0);
    if (frame % 200 == 199) {
      music.Stop();
      music.SetCurrentPosition(0);
    }
    if (frame % 3 == 0) mixer.Mix(out, 1024);
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
