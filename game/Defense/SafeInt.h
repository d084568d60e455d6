#pragma once
// Masked whole numbers: the value is kept XOR-ed with a salt that is redrawn on every store,
// so the words in memory change even when the number does not. Never serialised.
#include <cstdint>
#include <string>

namespace rh {

// The salts come from a generator of their own so that storing money never shifts the game's
// seeded random source (the tutorial track depends on it).
int32_t draw_mask_salt();

class SafeInt {
 public:
  SafeInt() = default;
  SafeInt(int32_t plain) { store(plain); }
  SafeInt& operator=(int32_t plain) {
    store(plain);
    return *this;
  }

  operator int32_t() const { return value_ ^ salt_; }
  bool operator==(int32_t plain) const { return int32_t(*this) == plain; }

  std::string ToString() const { return std::to_string(int32_t(*this)); }

  // The raw words, for tests of the masking.
  int32_t masked_word() const { return value_; }
  int32_t salt() const { return salt_; }

 private:
  void store(int32_t plain) {
    salt_ = draw_mask_salt();
    value_ = plain ^ salt_;
  }

  int32_t value_ = 0;
  int32_t salt_ = 0;
};

}  // namespace rh
