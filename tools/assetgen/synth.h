// A tiny synthesiser for the game's music and effects: notes are rendered
// into a buffer of float samples at 44100 Hz. A looping piece is rendered
// into a ring, so the tails of its last notes sound over its start and the
// loop has no seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

enum class Voice { Lead, Flute, Bass, Pluck, Pad, Kick, Snare, Hat, Blip };

struct Note {
  double start;     // seconds
  double length;    // seconds the key is held; the release follows
  double pitch;     // MIDI note number (69 is A 440 Hz)
  Voice voice;
  float gain;
};

class Track {
 public:
  // A track of `seconds`; a looping track wraps note tails to its start.
  Track(double seconds, bool loops);
  void Add(const Note& note);
  // Scales every sample so that the loudest is at `peak` (0..1).
  void Normalise(float peak);
  // Rounds off the loudest moments (tanh of drive times the sample, for a
  // track normalised to 1), so a dense mix sounds fuller at the same peak.
  void SoftClip(float drive);
  const std::vector<float>& samples() const { return samples_; }

 private:
  void Put(int64_t index, float value);
  std::vector<float> samples_;
  bool loops_;
  uint32_t noise_ = 0x12345678u;
};

// 16-bit PCM mono WAV. False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples);

}  // namespace assetgen
