#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace assetgen {
namespace {

double Frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12); }

// sin(2 pi x) from a table, interpolated: within 3e-7 of the real thing (a
// hundredth of a 16-bit step) and cheaper than the library's sine, which
// keeps the generator quick at build time.
class SineTable {
 public:
  SineTable() {
    for (size_t i = 0; i <= kSize; ++i) table[i] = std::sin(2 * std::numbers::pi * double(i) / kSize);
  }
  double operator()(double cycles) const {
    const double x = (cycles - std::floor(cycles)) * kSize;
    const auto i = static_cast<size_t>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - static_cast<double>(i));
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<double, kSize + 1> table{};
};

const SineTable Sin;

// Attack, the held part with its decay, and a release down to exactly zero.
struct Envelope {
  double attack, decay, sustain, release;
};

// How a voice sounds over time: its envelope, and how quickly the bright
// part of its tone (the FM index, the click of a pluck, the tone of a drum)
// dies away.
struct Shape {
  Envelope envelope;
  double brightness;  // seconds
};

Shape ShapeOf(Voice v) {
  switch (v) {
    case Voice::Lead: return {{0.008, 0.15, 0.55, 0.06}, 0.12};
    case Voice::Square: return {{0.005, 0.2, 0.6, 0.05}, 0.3};
    case Voice::Flute: return {{0.08, 0.6, 0.7, 0.35}, 1};
    case Voice::Bell: return {{0.002, 0.5, 0.0, 0.15}, 0.25};
    case Voice::Bass: return {{0.005, 0.35, 0.25, 0.04}, 1};
    case Voice::Pluck: return {{0.004, 0.09, 0.0, 0.03}, 0.03};
    case Voice::Pad: return {{0.4, 1.0, 0.8, 0.6}, 1};
    case Voice::Kick: return {{0.002, 0.12, 0.0, 0.02}, 0.03};
    case Voice::Snare: return {{0.001, 0.05, 0.0, 0.02}, 0.03};
    case Voice::Hat: return {{0.001, 0.015, 0.0, 0.01}, 1};
    case Voice::Crash: return {{0.001, 0.45, 0.0, 0.3}, 1};
    case Voice::Blip: return {{0.004, 1.0, 1.0, 0.05}, 1};
  }
  return {{0.01, 0.1, 0.5, 0.05}, 1};
}

bool Bends(Voice v) {
  return v == Voice::Lead || v == Voice::Square || v == Voice::Flute || v == Voice::Kick ||
         v == Voice::Blip;
}

// How far the voice's pitch has moved at time t: vibrato, the kick's drop,
// the blip's rise over the held part. `bright` is the voice's brightness
// now, 1 falling toward 0.
double PitchFactor(const Note& note, double f, double t, double bright) {
  switch (note.voice) {
    case Voice::Lead:
    case Voice::Square: return 1 + 0.004 * Sin(5.5 * t) * std::min(1.0, t / 0.3);
    case Voice::Flute: return 1 + 0.005 * Sin(4.5 * t) * std::min(1.0, t / 0.5);
    case Voice::Kick: return (45 + 110 * bright) / f;
    case Voice::Blip: return std::pow(3.0, std::min(1.0, t / note.length));
    default: return 1;
  }
}

// The waveform at a phase in cycles; noise voices use the white noise and
// its previous value (their difference is a crude high-pass). Every tone
// keeps its partials below 11 kHz for the pitches it plays, so a track at
// 22050 Hz does not fold them back down.
double Wave(Voice v, double p, double bright, double noise, double prevNoise) {
  switch (v) {
    case Voice::Lead: return Sin(p + (0.05 + 0.14 * bright) * Sin(2 * p));
    // A 25% pulse up to its seventh partial.
    case Voice::Square:
      return 0.71 * Sin(p) + 0.5 * Sin(2 * p) + 0.24 * Sin(3 * p) +
             (0.14 * Sin(5 * p) + 0.17 * Sin(6 * p)) * (0.4 + 0.6 * bright);
    case Voice::Flute: return Sin(p) + 0.15 * Sin(2 * p) + 0.05 * Sin(3 * p);
    case Voice::Bell: return Sin(p + 0.2 * bright * Sin(2 * p)) + 0.25 * bright * Sin(4.2 * p);
    case Voice::Bass: return Sin(p) + 0.3 * Sin(2 * p) + 0.1 * Sin(3 * p);
    case Voice::Pluck: return Sin(p) + 0.25 * Sin(3 * p) * bright;
    case Voice::Pad: return Sin(p) + 0.2 * Sin(2 * p + 0.08);
    case Voice::Kick: return Sin(p);
    case Voice::Snare: return 0.7 * noise + 0.5 * Sin(p) * bright;
    case Voice::Hat: return noise - prevNoise;
    case Voice::Crash: return 0.6 * (noise - prevNoise) + 0.3 * noise;
    case Voice::Blip: return Sin(p) + Sin(3 * p) / 4 + Sin(5 * p) / 10;
  }
  return 0;
}

}  // namespace

Track::Track(double seconds, bool loops, int rate)
    : samples_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f), loops_(loops), rate_(rate) {}

void Track::Add(const Note& note) {
  const Shape shape = ShapeOf(note.voice);
  const Envelope& env = shape.envelope;
  const double f = Frequency(note.pitch);
  const double dt = 1.0 / rate_;
  const auto n = static_cast<int64_t>(samples_.size());
  const auto count = static_cast<int64_t>((note.length + env.release) * rate_);
  int64_t at = std::llround(note.start * rate_);
  if (loops_) at = (at % n + n) % n;
  // The decay and the brightness fall by a fixed factor a sample.
  const double decayStep = std::exp(-dt / env.decay);
  const double brightStep = std::exp(-dt / shape.brightness);
  const bool bends = Bends(note.voice);
  double decayed = 1, bright = 1, releaseLevel = 1;
  double phase = 0, prevNoise = 0;
  for (int64_t i = 0; i < count; ++i, ++at) {
    if (at == n) {
      if (!loops_) break;
      at = 0;
    }
    const double t = static_cast<double>(i) * dt;
    double level = 1;
    if (t < env.attack) {
      level = t / env.attack;
    } else {
      level = env.sustain + (1 - env.sustain) * decayed;
      decayed *= decayStep;
    }
    if (t > note.length) releaseLevel = std::max(0.0, 1 - (t - note.length) / env.release);
    noise_ = noise_ * 1664525u + 1013904223u;
    const double noise = static_cast<double>(noise_ >> 8) / 8388608.0 - 1.0;
    const double s = Wave(note.voice, phase, bright, noise, prevNoise) * level * releaseLevel;
    prevNoise = noise;
    phase += (bends ? f * PitchFactor(note, f, t, bright) : f) * dt;
    bright *= brightStep;
    if (at >= 0) samples_[static_cast<size_t>(at)] += static_cast<float>(s * note.gain);
  }
}

void Track::Normalise(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  for (float& s : samples_) s *= peak / loudest;
}

void Track::SoftClip(float drive) {
  Normalise(1.0f);
  for (float& s : samples_) s = std::tanh(drive * s) / std::tanh(drive);
}

namespace {

class Writer {
 public:
  explicit Writer(FILE* file) : f(file) {}
  void Id(const char* id) { std::fwrite(id, 1, 4, f); }
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  }
  void U16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  }
  void Text(const std::string& s) { std::fwrite(s.c_str(), 1, s.size() + 1, f); }

 private:
  FILE* f;
};

// A label chunk: the cue's number and its text, null-ended, padded to even.
uint32_t LabelSize(const Cue& cue) { return static_cast<uint32_t>(4 + cue.label.size() + 1); }

// "cue " with one point a section, then "LIST" "adtl" with their labels.
// Readers that do not know them skip them like any other chunk.
void WriteCues(Writer& w, const std::vector<Cue>& cues, int rate) {
  w.Id("cue ");
  w.U32(static_cast<uint32_t>(4 + 24 * cues.size()));
  w.U32(static_cast<uint32_t>(cues.size()));
  for (size_t i = 0; i < cues.size(); ++i) {
    const auto sample = static_cast<uint32_t>(std::lround(cues[i].seconds * rate));
    w.U32(static_cast<uint32_t>(i + 1));  // the cue's number
    w.U32(sample);                         // its place in play order
    w.Id("data");
    w.U32(0);  // chunk start
    w.U32(0);  // block start
    w.U32(sample);
  }
  uint32_t listSize = 4;
  for (const Cue& cue : cues) listSize += 8 + LabelSize(cue) + (LabelSize(cue) & 1);
  w.Id("LIST");
  w.U32(listSize);
  w.Id("adtl");
  for (size_t i = 0; i < cues.size(); ++i) {
    w.Id("labl");
    w.U32(LabelSize(cues[i]));
    w.U32(static_cast<uint32_t>(i + 1));
    w.Text(cues[i].label);
    if (LabelSize(cues[i]) & 1) w.Text("");
  }
}

uint32_t CuesSize(const std::vector<Cue>& cues) {
  if (cues.empty()) return 0;
  uint32_t size = 8 + 4 + 24 * static_cast<uint32_t>(cues.size()) + 8 + 4;
  for (const Cue& cue : cues) size += 8 + LabelSize(cue) + (LabelSize(cue) & 1);
  return size;
}

}  // namespace

bool WriteWav(const std::string& path, const Track& track, const std::vector<Cue>& cues) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  Writer w(f.get());
  const std::vector<float>& samples = track.samples();
  const auto rate = static_cast<uint32_t>(track.rate());
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  w.Id("RIFF");
  w.U32(4 + 8 + 16 + 8 + dataBytes + CuesSize(cues));
  w.Id("WAVE");
  w.Id("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  w.U32(rate * 2);
  w.U16(2);
  w.U16(16);
  w.Id("data");
  w.U32(dataBytes);
  for (float s : samples) {
    w.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  }
  if (!cues.empty()) WriteCues(w, cues, track.rate());
  return std::ferror(f.get()) == 0;
}

}  // namespace assetgen
