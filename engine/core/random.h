#pragma once
// The one global random source of the game. Seedable, so a headless run with --seed (and the
// tutorial track, which seeds it) is reproducible.
//
// Draw rules:
//   range(float a, float b): uniform in [a, b], both ends included; with b < a it falls in [b, a].
//   range(int a, int b):     uniform in [a, b), b excluded; gives a when b <= a.
#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 5489u) : engine_(seed) {}

  void seed(uint32_t seed) { engine_.seed(seed); }

  float range(float a, float b);
  int range(int a, int b);
  // Uniform in [0, 1].
  float value();
  // Next raw 32 bits.
  uint32_t next_u32() { return engine_(); }

 private:
  std::mt19937 engine_;
};

// The global source.
RandomSource& random();

namespace Random {
inline void InitState(uint32_t seed) { random().seed(seed); }
inline float Range(float a, float b) { return random().range(a, b); }
inline int Range(int a, int b) { return random().range(a, b); }
inline float value() { return random().value(); }
}  // namespace Random

}  // namespace eng
