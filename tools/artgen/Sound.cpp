/*
 * Synthesizes four short sounds from decaying sine waves, two of them with a burst of filtered
 * noise on top. Each generator fills a vector of doubles at kRate samples per second, softens its
 * ends with Fade and hands it to Wave, which packs the samples into a complete WAVE file in
 * memory. Noise starts from the same seed in each generator, so repeated calls return the same
 * bytes.
 */
#include "tools/artgen/Sound.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Bytes.h"

namespace artgen {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

std::vector<std::uint8_t> Wave(const std::vector<double>& samples) {
  std::vector<std::uint8_t> out;
  auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 leading bytes: 36 remaining header bytes plus the data.
  // HoverTick has 551 samples, so 1102 data bytes and a size of 1138.
  PutLe32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, kRate);
  PutLe32(out, kRate * 2);
  PutLe16(out, 2);
  PutLe16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe32(out, dataBytes);
  for (double s : samples) {
    // Clamping comes before the cast because summed partials may pass 1.0, and a value beyond 16
    // bits would wrap into a loud crack.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
    PutLe16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

// Deterministic noise in [-1, 1].
struct Noise {
  std::uint32_t state = 12345;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, then shifted down by 1. The low
    // bits are dropped because they repeat after short periods.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

// Short fade at both ends so that nothing clicks.
void Fade(std::vector<double>& s, int in, int out) {
  for (int i = 0; i < in && i < static_cast<int>(s.size()); ++i) s[static_cast<size_t>(i)] *= double(i) / in;
  for (int i = 0; i < out && i < static_cast<int>(s.size()); ++i)
    s[s.size() - 1 - static_cast<size_t>(i)] *= double(i) / out;
}

}  // namespace

std::vector<std::uint8_t> StoneOnWood() {
  // The sharp knock of slate on kaya: a short bright transient, then the board's wooden body
  // ringing at a few low resonances that die away quickly.
  const int n = kRate * 16 / 100;
  std::vector<double> s(static_cast<size_t>(n));
  Noise noise;
  double lp = 0;
  // Each row is frequency in Hz, amplitude and decay per second; the 520 Hz mode falls to 1/e in
  // about 26 ms, the 3900 Hz one in about 8 ms.
  const double modes[][3] = {{520, 0.55, 38}, {1180, 0.35, 55}, {2350, 0.22, 80}, {3900, 0.10, 120}};
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double v = 0;
    for (const auto& m : modes) v += m[1] * std::sin(2 * kPi * m[0] * t) * std::exp(-m[2] * t);
    // A one-pole low-pass: moving 35% of the way to each noise value dulls the hiss.
    lp += 0.35 * (noise.Next() - lp);
    v += lp * 0.9 * std::exp(-t * 420);
    s[static_cast<size_t>(i)] = v * 0.75;
  }
  Fade(s, 8, 200);
  return Wave(s);
}

std::vector<std::uint8_t> HoverTick() {
  const int n = kRate * 25 / 1000;
  std::vector<double> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    s[static_cast<size_t>(i)] = 0.18 * std::sin(2 * kPi * 2600 * t) * std::exp(-t * 260);
  }
  Fade(s, 10, 40);
  return Wave(s);
}

std::vector<std::uint8_t> ButtonClick() {
  const int n = kRate * 60 / 1000;
  std::vector<double> s(static_cast<size_t>(n));
  Noise noise;
  double lp = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    lp += 0.5 * (noise.Next() - lp);
    double v = 0.45 * std::sin(2 * kPi * 1450 * t) * std::exp(-t * 110) +
               0.25 * std::sin(2 * kPi * 720 * t) * std::exp(-t * 90) + 0.35 * lp * std::exp(-t * 900);
    s[static_cast<size_t>(i)] = v * 0.8;
  }
  Fade(s, 6, 80);
  return Wave(s);
}

std::vector<std::uint8_t> Refusal() {
  // Two soft falling tones.
  const int n = kRate * 26 / 100;
  std::vector<double> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double f = t < 0.12 ? 440.0 : 330.0;
    // Time restarts with the second tone so that its envelope rises again from zero over 5 ms,
    // which hides the phase jump between the two frequencies.
    double local = t < 0.12 ? t : t - 0.12;
    double env = std::min(1.0, local * 200) * std::exp(-local * 14);
    s[static_cast<size_t>(i)] = 0.35 * env * (std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t));
  }
  Fade(s, 20, 300);
  return Wave(s);
}

}  // namespace artgen
