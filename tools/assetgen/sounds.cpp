#include "sounds.h"

#include <array>
#include <vector>

#include "synth.h"

namespace assetgen {
namespace {

// The music and the sad phrase peak at about -3 dBFS, safely below -1 dBFS.
// The jump is a dense tone and sounds louder at the same peak, so it peaks
// lower; the game plays the music 1 dB down, which keeps all three level.
constexpr float kPeak = 0.7f;
constexpr float kJumpPeak = 0.4f;

struct Step {
  int pitch;  // MIDI; 0 is a rest
  double beats;
};

// The tune: sixteen bars in C major, eight and eight, turning back to the
// start at the end.
const std::vector<std::vector<Step>> kMelody{
    {{76, 1}, {79, 1}, {72, 0.5}, {74, 0.5}, {76, 1}},
    {{74, 1}, {71, 1}, {67, 1}, {71, 1}},
    {{72, 1}, {76, 1}, {81, 1.5}, {79, 0.5}},
    {{77, 1}, {76, 0.5}, {74, 0.5}, {72, 2}},
    {{76, 1}, {79, 1}, {84, 1}, {79, 1}},
    {{81, 0.5}, {79, 0.5}, {77, 0.5}, {76, 0.5}, {74, 2}},
    {{77, 1}, {76, 1}, {74, 1}, {71, 1}},
    {{72, 3}, {0, 1}},
    {{69, 1}, {72, 1}, {77, 1}, {76, 0.5}, {77, 0.5}},
    {{79, 1.5}, {77, 0.5}, {76, 1}, {74, 1}},
    {{76, 1}, {71, 1}, {67, 1}, {71, 1}},
    {{72, 1.5}, {74, 0.5}, {76, 2}},
    {{77, 1}, {81, 1}, {79, 1}, {77, 1}},
    {{76, 1}, {74, 1}, {79, 2}},
    {{84, 1}, {79, 1}, {76, 1}, {79, 1}},
    {{74, 1}, {71, 0.5}, {72, 0.5}, {74, 2}},
};

struct Chord {
  int root;               // MIDI of the bass root
  std::array<int, 3> tones;  // the triad in the middle register
};
constexpr Chord kC{36, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}},
    kF{41, {60, 65, 69}}, kEm{40, {59, 64, 67}};
// One chord per half bar.
const std::vector<Chord> kChords{kC, kC, kG, kG, kAm, kAm, kF, kF, kC, kC, kG, kG, kF, kG, kC, kC,
                                 kF, kF, kG, kG, kEm, kEm, kAm, kAm, kF, kF, kG, kG, kC, kC, kG, kG};

constexpr double kBeat = 60.0 / 140.0;  // 140 beats a minute: 18900 samples a beat

void AddMelody(Track& t) {
  double beat = 0;
  for (const auto& bar : kMelody) {
    for (const Step& s : bar) {
      if (s.pitch != 0) t.Add({beat * kBeat, s.beats * kBeat * 0.85, double(s.pitch), Voice::Lead, 0.32f});
      beat += s.beats;
    }
  }
}

void AddBand(Track& t) {
  constexpr std::array<int, 4> kBassSteps{0, 7, 12, 7};
  for (size_t half = 0; half < kChords.size(); ++half) {
    const Chord& c = kChords[half];
    for (int b = 0; b < 2; ++b) {
      const double beat = static_cast<double>(half) * 2 + b;
      t.Add({beat * kBeat, kBeat * 0.8, double(c.root + kBassSteps[(half % 2) * 2 + b]), Voice::Bass, 0.3f});
      for (int tone : c.tones) t.Add({(beat + 0.5) * kBeat, kBeat * 0.3, double(tone), Voice::Pluck, 0.07f});
      t.Add({beat * kBeat, 0.1, 40, b == 0 ? Voice::Kick : Voice::Snare, b == 0 ? 0.32f : 0.12f});
      t.Add({(beat + 0.5) * kBeat, 0.02, 90, Voice::Hat, 0.05f});
    }
  }
}

std::vector<float> Music() {
  Track t(64 * kBeat, true);
  AddMelody(t);
  AddBand(t);
  t.SoftClip(1.6f);
  t.Normalise(kPeak);
  return t.samples();
}

std::vector<float> JumpBlip() {
  Track t(0.2, false);
  t.Add({0, 0.14, 69, Voice::Blip, 1.0f});
  t.Normalise(kJumpPeak);
  return t.samples();
}

// A slow phrase in A minor that sinks to the tonic and starts again.
std::vector<float> SadPhrase() {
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
  t.Normalise(kPeak);
  return t.samples();
}

}  // namespace

bool WriteSounds(const std::string& root) {
  const std::string dir = root + "/Material/Sound/";
  bool ok = WriteWav(dir + "BGM.wav", Music());
  ok &= WriteWav(dir + "Jump.wav", JumpBlip());
  ok &= WriteWav(dir + "Kanashii.wav", SadPhrase());
  return ok;
}

}  // namespace assetgen
