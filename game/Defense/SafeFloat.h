#pragma once
// Masked single-precision numbers: the float's bit pattern XOR a salt redrawn on every store.
#include <bit>
#include <cstdint>
#include <string>

#include "game/Defense/SafeInt.h"

namespace rh {

class SafeFloat {
 public:
  SafeFloat() = default;
  SafeFloat(float plain) { store(plain); }
  SafeFloat& operator=(float plain) {
    store(plain);
    return *this;
  }

  operator float() const { return std::bit_cast<float>(value_ ^ salt_); }
  bool operator==(float plain) const { return float(*this) == plain; }

  // The shortest text that reads back to the same float.
  std::string ToString() const;

  int32_t masked_word() const { return value_; }
  int32_t salt() const { return salt_; }

 private:
  void store(float plain) {
    salt_ = draw_mask_salt();
    value_ = std::bit_cast<int32_t>(plain) ^ salt_;
  }

  int32_t value_ = 0;
  int32_t salt_ = 0;
};

}  // namespace rh
