// The tune, 56 bars at 140 beats a minute (96 s):
//
//   Intro        4 bars  C major   drums come in under bass and plucked chords
//   Theme       16 bars  C major   the tune on the FM lead
//   Minor        8 bars  A minor   a new tune on a pulse lead, octave bass, busier drums
//   Bridge       8 bars  F major   drums drop out: flute over pads and a bell arpeggio,
//                                  a snare roll back in, A7 turning to D
//   Theme in D  16 bars  D major   the tune a tone up, a bell an octave above it
//   Turnaround   4 bars  D to C    D, B flat, C, G7 and back to the intro
//
// Every note has died away by the last sample, so the tune starts from
// silence, as the game starts it without a fade; the loop still has no seam.
#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {
namespace {

constexpr double kBeat = 60.0 / 140.0;
constexpr int kBeatsPerBar = 4;
// Half the effects' rate: the tune has nothing above 11 kHz worth twice the
// download, and the mixer plays any rate at its pitch.
constexpr int kMusicRate = 22050;
// The snare's body; the kick, hats and crash make their own pitch.
constexpr double kDrum = 40;

using Bar = std::vector<Step>;

enum PitchClass { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, Bb = 10 };
enum class Kind { Major, Minor, Seventh };

struct Chord {
  int root;  // pitch class
  Kind kind;
};

// The bass root in the octave from C2.
int BassRoot(const Chord& c) { return 36 + c.root; }

// The chord's tones each in the octave from B3, the way a hand keeps them
// close together from one chord to the next.
std::vector<int> Tones(const Chord& c) {
  constexpr int kLowest = 59;
  std::vector<int> intervals{0, c.kind == Kind::Minor ? 3 : 4, 7};
  if (c.kind == Kind::Seventh) intervals.push_back(10);
  std::vector<int> tones;
  for (int i : intervals) tones.push_back(kLowest + ((c.root + i - kLowest) % 12 + 12) % 12);
  return tones;
}

// What the rhythm section plays under the tune.
enum class Groove {
  Intro,       // kick and hats, the snare from the third bar, plucks and a bell arpeggio
  Drive,       // kick and snare on alternate beats, root-fifth-octave bass, plucked chords
  Push,        // a syncopated kick, octave bass in eighths, hats in sixteenths
  Float,       // kick on the bar only, long bass, pads and a bell arpeggio, a roll at the end
  Turnaround,  // Drive, ending in a fill that is over before the loop comes round
};

struct Section {
  const char* name;
  Groove groove;
  Voice lead;
  float leadGain;
  int transpose;              // semitones
  std::vector<Bar> melody;    // one a bar
  std::vector<Chord> chords;  // one a half bar
  // The second time round: a crash to open it, a bell an octave above the
  // lead and the hats in sixteenths.
  bool lift = false;

  int Bars() const { return static_cast<int>(chords.size() / 2); }
};

const Chord kC{C, Kind::Major}, kG{G, Kind::Major}, kAm{A, Kind::Minor}, kF{F, Kind::Major},
    kEm{E, Kind::Minor}, kDm{D, Kind::Minor}, kE7{E, Kind::Seventh}, kBb{Bb, Kind::Major},
    kGm{G, Kind::Minor}, kA7{A, Kind::Seventh}, kD{D, Kind::Major}, kG7{G, Kind::Seventh};

// Sixteen bars in C major, eight and eight, turning back to the start.
const std::vector<Bar> kThemeMelody{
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
const std::vector<Chord> kThemeChords{
    kC, kC, kG, kG, kAm, kAm, kF, kF, kC, kC, kG, kG, kF, kG, kC, kC,
    kF, kF, kG, kG, kEm, kEm, kAm, kAm, kF, kF, kG, kG, kC, kC, kG, kG};

std::vector<Section> Sections() {
  return {
      {"Intro", Groove::Intro, Voice::Lead, 0.32f, 0,
       {{}, {}, {}, {{0, 2}, {67, 0.5}, {69, 0.5}, {71, 0.5}, {74, 0.5}}},
       {kC, kC, kAm, kAm, kF, kF, kG, kG}},
      {"Theme", Groove::Drive, Voice::Lead, 0.32f, 0, kThemeMelody, kThemeChords},
      {"Minor", Groove::Push, Voice::Square, 0.3f, 0,
       {{{76, 1}, {81, 0.5}, {79, 0.5}, {76, 1}, {72, 1}},
        {{74, 0.5}, {72, 0.5}, {69, 1}, {72, 1.5}, {0, 0.5}},
        {{76, 1}, {79, 1}, {84, 1}, {83, 0.5}, {79, 0.5}},
        {{81, 1.5}, {79, 0.5}, {74, 2}},
        {{76, 1}, {81, 0.5}, {83, 0.5}, {84, 1}, {83, 0.5}, {81, 0.5}},
        {{81, 1}, {77, 1}, {72, 1}, {77, 1}},
        {{77, 1}, {76, 0.5}, {74, 0.5}, {81, 1}, {77, 1}},
        {{76, 1}, {80, 1}, {83, 1}, {86, 0.5}, {0, 0.5}}},
       {kAm, kAm, kF, kF, kC, kC, kG, kG, kAm, kAm, kF, kF, kDm, kDm, kE7, kE7}},
      {"Bridge", Groove::Float, Voice::Flute, 0.3f, 0,
       {{{81, 2}, {84, 2}},
        {{81, 3}, {77, 1}},
        {{77, 1}, {74, 1}, {77, 1}, {82, 1}},
        {{79, 3}, {0, 1}},
        {{81, 2}, {84, 1}, {86, 1}},
        {{84, 2}, {81, 2}},
        {{82, 1.5}, {81, 0.5}, {79, 1}, {82, 1}},
        {{81, 2}, {85, 1}, {88, 0.5}, {0, 0.5}}},
       {kF, kF, kDm, kDm, kBb, kBb, kC, kC, kF, kF, kDm, kDm, kGm, kGm, kA7, kA7}},
      {"Theme in D", Groove::Drive, Voice::Lead, 0.3f, 2, kThemeMelody, kThemeChords, true},
      {"Turnaround", Groove::Turnaround, Voice::Lead, 0.32f, 0,
       {{{78, 1}, {81, 1}, {86, 2}},
        {{86, 1}, {82, 1}, {77, 2}},
        {{79, 1}, {84, 1}, {88, 2}},
        {{86, 1}, {83, 1}, {79, 1}, {0, 1}}},
       {kD, kD, kBb, kBb, kC, kC, kG7, kG7}},
  };
}

Chord Transposed(Chord c, int semitones) { return {(c.root + semitones) % 12, c.kind}; }

// Writes one section into the track, from its first bar counted from the
// top of the tune.
class Arranger {
 public:
  Arranger(Track& track, const Section& section, int firstBar)
      : t(track), s(section), first(firstBar) {}

  void Melody() {
    double beat = 0;
    for (const Bar& bar : s.melody) {
      for (const Step& step : bar) {
        if (step.pitch != 0) {
          const double pitch = step.pitch + s.transpose;
          const double held = step.beats * HeldFraction(s.lead);
          Play(beat, held, pitch, s.lead, s.leadGain);
          if (s.lift) Play(beat, std::min(held, 1.0), pitch + 12, Voice::Bell, 0.09f);
        }
        beat += step.beats;
      }
    }
  }

  void Band() {
    for (size_t half = 0; half < s.chords.size(); ++half) {
      const Chord chord = Transposed(s.chords[half], s.transpose);
      const int bar = static_cast<int>(half / 2);
      const bool lastBar = bar + 1 == s.Bars();
      for (int b = 0; b < 2; ++b) {
        const double beat = static_cast<double>(half) * 2 + b;
        const int beatInBar = static_cast<int>(half % 2) * 2 + b;
        Bass(chord, beat, beatInBar);
        Comp(chord, beat, beatInBar, half);
        Drums(beat, bar, beatInBar, lastBar);
      }
    }
    if (s.groove == Groove::Push || s.lift) Crash(0);
  }

 private:
  static double HeldFraction(Voice v) { return v == Voice::Flute ? 0.92 : 0.85; }

  void Play(double beat, double beats, double pitch, Voice voice, float gain) {
    t.Add({(first * kBeatsPerBar + beat) * kBeat, beats * kBeat, pitch, voice, gain});
  }

  void Bass(const Chord& c, double beat, int beatInBar) {
    const int root = BassRoot(c);
    switch (s.groove) {
      case Groove::Push: {
        // Octaves in eighths, the fifth on the last but one.
        constexpr std::array<int, 8> kSteps{0, 12, 0, 12, 0, 12, 7, 12};
        for (int e = 0; e < 2; ++e) {
          const int step = kSteps[static_cast<size_t>(beatInBar * 2 + e)];
          Play(beat + 0.5 * e, 0.4, root + step, Voice::Bass, 0.24f);
        }
        return;
      }
      case Groove::Float:
        if (beatInBar % 2 == 0) Play(beat, 1.8, root, Voice::Bass, 0.3f);
        return;
      default: {
        constexpr std::array<int, 4> kSteps{0, 7, 12, 7};
        Play(beat, 0.8, root + kSteps[static_cast<size_t>(beatInBar)], Voice::Bass, 0.3f);
      }
    }
  }

  // Plucked chords on the off-beats; in the bridge a pad held as long as
  // the chord lasts instead. In the intro and the bridge a bell runs up
  // and down the chord's tones an octave higher.
  void Comp(const Chord& c, double beat, int beatInBar, size_t half) {
    const std::vector<int> tones = Tones(c);
    const auto count = static_cast<float>(tones.size());
    if (s.groove != Groove::Float) {
      for (int tone : tones) Play(beat + 0.5, 0.3, tone, Voice::Pluck, 0.21f / count);
    } else {
      const bool wholeBar = s.chords[half & ~size_t{1}].root == s.chords[half | 1].root;
      if (beatInBar == 0 || (beatInBar == 2 && !wholeBar)) {
        const double beats = beatInBar == 0 && wholeBar ? 3.7 : 1.8;
        for (int tone : tones) Play(beat, beats, tone, Voice::Pad, 0.2f / count);
      }
    }
    if (s.groove != Groove::Float && s.groove != Groove::Intro) return;
    std::vector<int> arpeggio = tones;
    std::sort(arpeggio.begin(), arpeggio.end());
    arpeggio.push_back(arpeggio.front() + 12);
    constexpr std::array<size_t, 6> kUpAndDown{0, 1, 2, 3, 2, 1};
    const float gain = s.groove == Groove::Intro ? 0.06f : 0.07f;
    for (int e = 0; e < 2; ++e) {
      const size_t step = kUpAndDown[static_cast<size_t>(static_cast<int>(beat) * 2 + e) % 6];
      Play(beat + 0.5 * e, 0.4, arpeggio[step] + 12, Voice::Bell, gain);
    }
  }

  void Drums(double beat, int bar, int beatInBar, bool lastBar) {
    const bool onBar = beatInBar == 0, backbeat = beatInBar % 2 == 1;
    switch (s.groove) {
      case Groove::Intro:
        if (!backbeat) Play(beat, 0.2, kDrum, Voice::Kick, 0.32f);
        if (backbeat && bar >= 2) Play(beat, 0.2, kDrum, Voice::Snare, 0.12f);
        if (lastBar && beatInBar == 3) Play(beat + 0.5, 0.2, kDrum, Voice::Snare, 0.1f);
        Hats(beat, false);
        return;
      case Groove::Drive:
        KickOrSnare(beat, backbeat);
        Hats(beat, s.lift);
        return;
      case Groove::Push:
        if (!backbeat) Play(beat, 0.2, kDrum, Voice::Kick, 0.3f);
        if (beatInBar == 1) Play(beat + 0.5, 0.2, kDrum, Voice::Kick, 0.22f);
        if (backbeat) Play(beat, 0.2, kDrum, Voice::Snare, 0.13f);
        Hats(beat, true);
        return;
      case Groove::Float:
        if (onBar) Play(beat, 0.2, kDrum, Voice::Kick, 0.22f);
        Play(beat + 0.5, 0.05, kDrum, Voice::Hat, 0.03f);
        if (lastBar) {
          // A roll in sixteenths that grows into the next section.
          for (int q = 0; q < 4; ++q) {
            const float rise = static_cast<float>(beatInBar * 4 + q) / 16.0f;
            Play(beat + 0.25 * q, 0.2, kDrum, Voice::Snare, 0.03f + 0.1f * rise);
          }
        }
        return;
      case Groove::Turnaround:
        if (!lastBar || beatInBar < 2) {
          KickOrSnare(beat, backbeat);
          Hats(beat, false);
          return;
        }
        // The fill, all of it over before the loop comes round.
        Play(beat, 0.2, kDrum, Voice::Snare, beatInBar == 2 ? 0.1f : 0.13f);
        Play(beat + 0.5, 0.2, kDrum, Voice::Snare, beatInBar == 2 ? 0.11f : 0.14f);
        return;
    }
  }

  // The kick on the beat, the snare on the backbeat.
  void KickOrSnare(double beat, bool backbeat) {
    if (backbeat) {
      Play(beat, 0.2, kDrum, Voice::Snare, 0.12f);
    } else {
      Play(beat, 0.2, kDrum, Voice::Kick, 0.32f);
    }
  }

  // Hats on the off-beats, and in sixteenths, softer, when `busy`.
  void Hats(double beat, bool busy) {
    Play(beat + 0.5, 0.05, kDrum, Voice::Hat, 0.05f);
    if (!busy) return;
    for (double q : {0.25, 0.75}) Play(beat + q, 0.03, kDrum, Voice::Hat, 0.025f);
  }

  void Crash(double beat) { Play(beat, 0.6, kDrum, Voice::Crash, 0.08f); }

  Track& t;
  const Section& s;
  int first;
};

int TotalBars(const std::vector<Section>& sections) {
  int bars = 0;
  for (const Section& s : sections) bars += s.Bars();
  return bars;
}

}  // namespace

Track Music() {
  const std::vector<Section> sections = Sections();
  Track t(TotalBars(sections) * kBeatsPerBar * kBeat, true, kMusicRate);
  int bar = 0;
  for (const Section& s : sections) {
    Arranger arranger(t, s, bar);
    arranger.Melody();
    arranger.Band();
    bar += s.Bars();
  }
  t.SoftClip(2.0f);
  t.Normalise(kTunePeak);
  return t;
}

std::vector<Cue> MusicSections() {
  std::vector<Cue> cues;
  int bar = 0;
  for (const Section& s : Sections()) {
    cues.push_back({bar * kBeatsPerBar * kBeat, s.name});
    bar += s.Bars();
  }
  return cues;
}

}  // namespace assetgen
