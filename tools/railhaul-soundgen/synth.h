#pragma once
// The generator's small synthesiser: a fixed-seed noise source, filters, envelopes, and the
// finishing steps (seamless loop seam, level, Vorbis file). Everything is plain arithmetic on
// float buffers, so the same build makes the same samples every time.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

using Buffer = std::vector<float>;

inline size_t samples_for(float seconds) { return size_t(seconds * kRate + 0.5f); }
inline float time_of(size_t i) { return float(i) / kRate; }

// xorshift32: the same numbers for the same seed on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float white() { return float(next() >> 8) / float(1u << 23) - 1.0f; }  // -1..1
  float uniform(float a, float b) { return a + (b - a) * (float(next() >> 8) / float(1u << 24)); }

 private:
  uint32_t s_;
};

// RBJ biquad.
class Biquad {
 public:
  static Biquad lowpass(float f, float q = 0.707f);
  static Biquad highpass(float f, float q = 0.707f);
  static Biquad bandpass(float f, float q);
  float step(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }
  // Retunes in place (sweeps), keeping the state.
  void retune_bandpass(float f, float q);
  void retune_lowpass(float f, float q = 0.707f);

 private:
  void set(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
 public:
  explicit OnePole(float cutoff) : a_(1.0f - std::exp(-kTau * cutoff / kRate)) {}
  float step(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0;
};

// Envelopes.
inline float decay(float t, float rate) { return t < 0 ? 0 : std::exp(-t * rate); }
// Rises over `attack`, holds, falls over `release` before `length`.
float ar(float t, float attack, float release, float length);
inline float smooth01(float x) {
  x = x < 0 ? 0 : (x > 1 ? 1 : x);
  return x * x * (3 - 2 * x);
}

// A frequency that fits a whole number of cycles into `loop_samples` (so a loop has no seam).
float fit(float frequency, size_t loop_samples);

// Makes `x` (loop_samples + fade samples long) into a seamless loop of loop_samples: its tail
// is faded into its start.
Buffer close_loop(const Buffer& x, size_t loop_samples);

// Scales to a peak (0..1), with a gentle fade at the ends of one-shots against clicks.
void normalize_peak(Buffer& x, float peak);
// Scales loops to an RMS level, then limits the peak.
void normalize_rms(Buffer& x, float rms, float max_peak = 0.95f);
void fade_edges(Buffer& x, float in_seconds, float out_seconds);

// Vorbis in an Ogg stream, mono, kRate; the stream's serial number is fixed so that the bytes
// repeat. Returns the file's bytes.
std::vector<unsigned char> encode_ogg(const Buffer& x, float quality);

}  // namespace soundgen
