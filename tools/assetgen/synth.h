// A tiny synthesiser for the game's music and effects: notes are rendered
// into a buffer of float samples at the track's rate. A looping piece is
// rendered into a ring, so the tails of its last notes sound over its start
// and the loop has no seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// The music and the sad phrase peak at about -3 dBFS, safely below -1 dBFS.
constexpr float kTunePeak = 0.7f;

enum class Voice { Lead, Square, Flute, Bell, Bass, Pluck, Pad, Kick, Snare, Hat, Crash, Blip };

struct Note {
  double start;     // seconds
  double length;    // seconds the key is held; the release follows
  double pitch;     // MIDI note number (69 is A 440 Hz)
  Voice voice;
  float gain;
};

// One step of a tune.
struct Step {
  int pitch;  // MIDI; 0 is a rest
  double beats;
};

class Track {
 public:
  // A track of `seconds` at `rate` samples a second; a looping track wraps
  // note tails to its start.
  Track(double seconds, bool loops, int rate = kSampleRate);
  void Add(const Note& note);
  // Scales every sample so that the loudest is at `peak` (0..1).
  void Normalise(float peak);
  // Rounds off the loudest moments (tanh of drive times the sample, for a
  // track normalised to 1), so a dense mix sounds fuller at the same peak.
  void SoftClip(float drive);
  const std::vector<float>& samples() const { return samples_; }
  int rate() const { return rate_; }

 private:
  std::vector<float> samples_;
  bool loops_;
  int rate_;
  uint32_t noise_ = 0x12345678u;
};

// A named place in a sound, written as a WAV cue point with a label.
struct Cue {
  double seconds;
  std::string label;
};

// 16-bit PCM mono WAV at the track's rate, with its cue points (if any)
// after the samples. False when the file cannot be written.
bool WriteWav(const std::string& path, const Track& track, const std::vector<Cue>& cues = {});

}  // namespace assetgen
