// The calls a frame makes on a sound buffer, and the mixing on the audio
// thread, must not touch the heap: count every allocation made meanwhile.
#include <gtest/gtest.h>

#include "platform/audio_mixer.h"
#include "platform/audio_sound_buffer.h"
#include "support/allocation_counter.h"
#include "wav_files.h"

using allocation_counter::allocations;
using allocation_counter::counting;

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
