// The sound card in the page: Web Audio at 44100 Hz, stereo. A script
// processor node pulls each block of samples from the same AudioMixer the
// desktop build feeds SDL's audio thread from; here everything runs on the
// page's one thread. An analyser node sits between it and the speakers, so
// that the page (and its tests) can see what is played. Browsers keep audio
// suspended until the page is used, so the first key press resumes it.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/audio_device.h"

namespace {

// About 93 ms a block: the script processor runs on the page's thread,
// between frames, so a block must outlast a slow frame or two (software
// rendering) or the sound drops out; the jump still follows the key closely.
constexpr int kBlockFrames = 4096;
int16_t blockSamples[kBlockFrames * kOutputChannels];

AudioDevice* openDevice = nullptr;

}  // namespace

// clang-format off
EM_JS(int, StartWebAudio, (int blockFrames, int rate), {
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  var context;
  try {
    context = new AudioContextType({sampleRate: rate});
  } catch (e) {
    return 0;
  }
  var processor = context.createScriptProcessor(blockFrames, 0, 2);
  var analyser = context.createAnalyser();
  analyser.fftSize = 2048;
  processor.onaudioprocess = function(event) {
    var out = event.outputBuffer;
    var left = out.getChannelData(0);
    var right = out.getChannelData(1);
    var frames = out.length;
    var at = Module._web_audio_mix(frames) >> 1;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAP16[at + 2 * i] / 32768;
      right[i] = HEAP16[at + 2 * i + 1] / 32768;
    }
  };
  processor.connect(analyser);
  analyser.connect(context.destination);
  var resume = function() {
    if (context.state !== 'running') context.resume();
  };
  document.addEventListener('keydown', resume, true);
  document.addEventListener('pointerdown', resume, true);
  Module.webAudioOutput = {context: context, analyser: analyser, processor: processor};
  return 1;
});

EM_JS(void, StopWebAudio, (), {
  var audio = Module.webAudioOutput;
  if (!audio) return;
  audio.processor.onaudioprocess = null;
  audio.processor.disconnect();
  audio.context.close();
  Module.webAudioOutput = null;
});
// clang-format on

// The next block of output, interleaved stereo; silence while no device is
// open. Called by the script processor.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* web_audio_mix(int frames) {
  if (frames > kBlockFrames) frames = kBlockFrames;
  if (openDevice == nullptr || openDevice->IsPaused()) {
    for (int16_t& sample : blockSamples) sample = 0;
  } else {
    openDevice->Fill(blockSamples, static_cast<uint32_t>(frames));
  }
  return blockSamples;
}

bool AudioDevice::Open(const char** why) {
  if (device) return true;
  subsystemStarted = StartWebAudio(kBlockFrames, static_cast<int>(kOutputRate));
  if (!subsystemStarted) {
    if (why != nullptr) *why = "Web Audio is not available";
    return false;
  }
  device = 1;
  openDevice = this;
  return true;
}

void AudioDevice::Close() {
  if (!subsystemStarted) return;
  StopWebAudio();
  subsystemStarted = false;
  device = 0;
  paused = false;
  if (openDevice == this) openDevice = nullptr;
}

void AudioDevice::Pause(bool pause) { paused = pause; }

// Nothing mixes while these run: the page has one thread.
bool AudioDevice::Add(Voice* voice) { return device && mixer.Add(voice); }

void AudioDevice::Remove(Voice* voice) {
  if (device) mixer.Remove(voice);
}


