#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace assetgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12); }

// Attack, the held part with its decay, and a release down to exactly zero.
struct Envelope {
  double attack, decay, sustain, release;
  double At(double t, double held) const {
    double level = t < attack ? t / attack
                              : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    if (t > held) level *= std::max(0.0, 1 - (t - held) / release);
    return level;
  }
};

Envelope EnvelopeOf(Voice v) {
  switch (v) {
    case Voice::Lead: return {0.008, 0.15, 0.55, 0.06};
    case Voice::Flute: return {0.08, 0.6, 0.7, 0.35};
    case Voice::Bass: return {0.005, 0.35, 0.25, 0.04};
    case Voice::Pluck: return {0.004, 0.09, 0.0, 0.03};
    case Voice::Pad: return {0.4, 1.0, 0.8, 0.6};
    case Voice::Kick: return {0.002, 0.12, 0.0, 0.02};
    case Voice::Snare: return {0.001, 0.05, 0.0, 0.02};
    case Voice::Hat: return {0.001, 0.015, 0.0, 0.01};
    case Voice::Blip: return {0.004, 1.0, 1.0, 0.05};
  }
  return {0.01, 0.1, 0.5, 0.05};
}

}  // namespace

Track::Track(double seconds, bool loops)
    : samples_(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f), loops_(loops) {}

void Track::Put(int64_t index, float value) {
  const auto n = static_cast<int64_t>(samples_.size());
  if (loops_) index = ((index % n) + n) % n;
  if (index >= 0 && index < n) samples_[static_cast<size_t>(index)] += value;
}

namespace {

// How far the voice's pitch has moved at time t: vibrato, the kick's drop,
// the blip's rise over the held part.
double PitchFactor(const Note& note, double t) {
  switch (note.voice) {
    case Voice::Lead: return 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
    case Voice::Flute: return 1 + 0.005 * std::sin(kTwoPi * 4.5 * t) * std::min(1.0, t / 0.5);
    case Voice::Kick: return (45 + 110 * std::exp(-t / 0.03)) / Frequency(note.pitch);
    case Voice::Blip: return std::pow(3.0, std::min(1.0, t / note.length));
    default: return 1;
  }
}

// The waveform at a phase; noise voices use the white noise and its
// previous value (their difference is a crude high-pass).
double Wave(Voice v, double phase, double t, double noise, double prevNoise) {
  switch (v) {
    case Voice::Lead: return std::sin(phase + (0.3 + 0.9 * std::exp(-t / 0.12)) * std::sin(2 * phase));
    case Voice::Flute: return std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
    case Voice::Bass: return std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    case Voice::Pluck: return std::sin(phase) + 0.25 * std::sin(3 * phase) * std::exp(-t / 0.03);
    case Voice::Pad: return std::sin(phase) + 0.2 * std::sin(2 * phase + 0.5);
    case Voice::Kick: return std::sin(phase);
    case Voice::Snare: return 0.7 * noise + 0.5 * std::sin(phase) * std::exp(-t / 0.03);
    case Voice::Hat: return noise - prevNoise;
    case Voice::Blip: return std::sin(phase) + std::sin(3 * phase) / 4 + std::sin(5 * phase) / 10;
  }
  return 0;
}

}  // namespace

void Track::Add(const Note& note) {
  const Envelope env = EnvelopeOf(note.voice);
  const double f = Frequency(note.pitch);
  const int64_t first = std::llround(note.start * kSampleRate);
  const auto count = static_cast<int64_t>((note.length + env.release) * kSampleRate);
  double phase = 0, prevNoise = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    noise_ = noise_ * 1664525u + 1013904223u;
    const double noise = static_cast<double>(noise_ >> 8) / 8388608.0 - 1.0;
    const double s = Wave(note.voice, phase, t, noise, prevNoise) * env.At(t, note.length);
    prevNoise = noise;
    phase += kTwoPi * f * PitchFactor(note, t) / kSampleRate;
    Put(first + i, static_cast<float>(s * note.gain));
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

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  const auto u32 = [&](uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f.get());
  };
  const auto u16 = [&](uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f.get());
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f.get());
  u32(dataBytes);
  for (float s : samples) {
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  }
  return std::ferror(f.get()) == 0;
}

}  // namespace assetgen
