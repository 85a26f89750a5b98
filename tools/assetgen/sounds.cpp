#include "sounds.h"

#include <array>
#include <vector>

#include "assets/asset_manifest.h"
#include "music.h"
#include "synth.h"

namespace assetgen {
namespace {

// The jump is a dense tone and sounds louder at the same peak as the tunes,
// so it peaks lower; the game plays the music 1 dB down, which keeps all
// three level.
constexpr float kJumpPeak = 0.4f;

Track JumpBlip() {
  Track t(0.2, false);
  t.Add({0, 0.14, 69, Voice::Blip, 1.0f});
  t.Normalise(kJumpPeak);
  return t;
}

// A slow phrase in A minor that sinks to the tonic and starts again.
Track SadPhrase() {
  constexpr double kSlowBeat = 60.0 / 66.0;
  constexpr Step kPhrase[] = {{76, 1}, {74, 1}, {72, 1}, {71, 1}, {72, 0.5}, {71, 0.5}, {69, 2.5}, {0, 0.5}};
  Track t(8 * kSlowBeat, true);
  double beat = 0;
  for (const Step& s : kPhrase) {
    if (s.pitch != 0) t.Add({beat * kSlowBeat, s.beats * kSlowBeat * 0.9, double(s.pitch), Voice::Flute, 0.4f});
    beat += s.beats;
  }
  constexpr std::array<std::array<int, 3>, 2> kPads{{{57, 60, 64}, {53, 57, 60}}};  // A minor, F
  for (int half = 0; half < 2; ++half) {
    for (int tone : kPads[static_cast<size_t>(half)]) {
      t.Add({half * 4 * kSlowBeat, 3.4 * kSlowBeat, double(tone), Voice::Pad, 0.12f});
    }
    t.Add({half * 4 * kSlowBeat, 3.6 * kSlowBeat, double(kPads[static_cast<size_t>(half)][0] - 12), Voice::Bass, 0.2f});
  }
  t.Normalise(kTunePeak);
  return t;
}

}  // namespace

bool WriteSounds(const std::string& root) {
  const std::string dir = root + "/";
  bool ok = WriteWav(dir + kBgmFile, Music(), MusicSections());
  ok &= WriteWav(dir + kJumpSoundFile, JumpBlip());
  ok &= WriteWav(dir + kSadSoundFile, SadPhrase());
  return ok;
}

}  // namespace assetgen
