/*
 * Changes the player's silver, gold and blueprint balances and converts the record to and from its
 * plain form. Rewards and payments work on the safe* fields, computing and checking the new
 * balance before storing it, so a refused call leaves the balances as they were. The plain fields
 * and the packed date are separate copies, brought into step only by the copy and pack methods.
 */
#include "game/Data_manager/types/Player_data_sm.h"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"

namespace rh {

namespace {

bool valid_cost(float cost, const char* what) {
  if (!std::isfinite(cost)) {
    eng::log_error("Отказ в оплате: стоимость {} не число ({})", what, cost);
    return false;
  }
  if (cost < 0) {
    eng::log_error("Отказ в оплате: отрицательная стоимость {} ({})", what, cost);
    return false;
  }
  return true;
}

bool fits_int32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

bool Player_data_sm::operator==(const Player_data_sm& o) const {
  // Comparing bits makes a NaN equal to an identical NaN, while 0 and -0 count as different.
  auto same_float = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
  return same_float(safeSilver, o.safeSilver) && same_float(safeGold, o.safeGold) &&
         int32_t(safeBlueprint) == int32_t(o.safeBlueprint) && TimerToOpenTrain == o.TimerToOpenTrain &&
         eng::saved::to_json(*this) == eng::saved::to_json(o);
}

void Player_data_sm::addReward(float silver_add, float gold_add, int32_t blueprint_add) {
  // All three amounts are checked before any is stored, so a reward is applied whole or not at
  // all.
  if (!std::isfinite(silver_add) || !std::isfinite(gold_add)) {
    eng::log_error("Награда отклонена: не число (серебро {}, золото {})", silver_add, gold_add);
    return;
  }
  float new_silver = float(safeSilver) + float(round_half_even(silver_add));
  float new_gold = float(safeGold) + float(round_half_even(gold_add));
  // Added in 64 bits so that a sum beyond int32 is detected instead of overflowing.
  int64_t new_blueprint = int64_t(int32_t(safeBlueprint)) + blueprint_add;
  if (!std::isfinite(new_silver) || !std::isfinite(new_gold) || !fits_int32(new_blueprint)) {
    eng::log_error("Награда отклонена: баланс вышел бы за пределы (серебро {}, золото {}, чертежи {})", silver_add,
                   gold_add, blueprint_add);
    return;
  }
  safeSilver = new_silver;
  safeGold = new_gold;
  safeBlueprint = int32_t(new_blueprint);
  // Raised once, after all three balances are stored, so listeners never see half a reward.
  if (Data_manager::Instance) Data_manager::Instance->onBankUpdate.raise();
}

bool Player_data_sm::getSilver(float cost, bool minus) {
  eng::log_info("Запрос серебра {}", cost);
  if (!valid_cost(cost, "серебра")) return false;
  float balance = safeSilver;
  float result = balance - cost;
  // A finite cost can still push the balance to infinity, so the result is tested as well.
  if (!std::isfinite(result)) {
    eng::log_error("Отказ в оплате: баланс серебра вышел бы за пределы");
    return false;
  }
  // With a balance of 100 and a cost of 150, minus true stores -50, while minus false refuses and
  // keeps 100.
  if (minus) {
    safeSilver = result;
    eng::log_info("Покупка совершена с возможностью уйти в минус");
    return true;
  }
  if (result >= 0) {
    safeSilver = result;
    eng::log_info("Покупка совершена {}", cost);
    return true;
  }
  eng::log_info("Недостаточно денег: {} / {}", cost, balance);
  return false;
}

// Follows the rules of getSilver: true means the gold has already been taken, not merely that it
// is available.
bool Player_data_sm::getGold(float cost, bool minus) {
  if (!valid_cost(cost, "золота")) return false;
  float result = float(safeGold) - cost;
  if (!std::isfinite(result)) {
    eng::log_error("Отказ в оплате: баланс золота вышел бы за пределы");
    return false;
  }
  if (minus) {
    safeGold = result;
    return true;
  }
  if (result >= 0) {
    safeGold = result;
    eng::log_info("Покупка совершена {}", cost);
    return true;
  }
  return false;
}

bool Player_data_sm::getBlueprint(int32_t cost, bool minus) {
  if (cost < 0) {
    eng::log_error("Отказ в оплате: отрицательная стоимость чертежей ({})", cost);
    return false;
  }
  int64_t result = int64_t(int32_t(safeBlueprint)) - cost;
  // As cost is not negative, the result can only leave the range at its lower end, when a debt
  // grows too deep.
  if (!fits_int32(result)) {
    eng::log_error("Отказ в оплате: баланс чертежей вышел бы за пределы");
    return false;
  }
  if (minus) {
    safeBlueprint = int32_t(result);
    return true;
  }
  if (result >= 0) {
    safeBlueprint = int32_t(result);
    eng::log_info("Покупка совершена {}", cost);
    return true;
  }
  return false;
}

bool Player_data_sm::getSilverBlueprint(float silver_cost, int32_t blueprint_cost) {
  // Check both amounts before anything is paid, so a bad blueprint cost never costs silver.
  if (!valid_cost(silver_cost, "серебра") || blueprint_cost < 0) {
    if (blueprint_cost < 0) eng::log_error("Отказ в оплате: отрицательная стоимость чертежей ({})", blueprint_cost);
    return false;
  }
  // Silver is paid first and returned if the blueprints fall short. With 500 silver, 1 blueprint
  // and costs of 200 and 3, silver drops to 300, the blueprint payment is refused, and silver
  // returns to 500.
  if (!getSilver(silver_cost, false)) return false;
  if (!getBlueprint(blueprint_cost, false)) {
    safeSilver = float(safeSilver) + silver_cost;
    return false;
  }
  return true;
}

// The plain fields go stale with the next balance change, so call this just before they are read.
void Player_data_sm::copy_masked_to_plain() {
  silver = safeSilver;
  gold = safeGold;
  blueprint = safeBlueprint;
}

// Overwrites the live balances without any check, so the plain fields must be filled first.
void Player_data_sm::copy_plain_to_masked() {
  safeSilver = silver;
  safeGold = gold;
  safeBlueprint = blueprint;
}

void Player_data_sm::pack_dates() { TimerDataString = TimerToOpenTrain.ToBinary(); }
// Replaces the live date; a packed value beyond the calendar yields the zero date.
void Player_data_sm::unpack_dates() { TimerToOpenTrain = DateTime::FromBinary(TimerDataString); }

void Player_data_sm::normaliseBoosters() {
  for (int32_t* count : {&SandBusterCount, &WaterBusterCount, &EngineBusterCount}) {
    // Tested before the general negative case, which would otherwise turn it into 0. So -29
    // becomes 2, -5 becomes 0 and 3 stays.
    if (*count == -29) {
      *count = 2;
    } else if (*count < 0) {
      eng::log_warning("Сохранение: число ускорителей {} исправлено на 0", *count);
      *count = 0;
    }
  }
}

}  // namespace rh
