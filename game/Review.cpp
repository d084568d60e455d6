/*
 * Decides when to open the rating window and reports how it ended. Round and locomotive triggers
 * both fill open_reason before opening, and sendReview or close sends that reason with the result.
 * A stored counter links the sessions: once it is above 2, both triggers stay quiet.
 */
#include "game/Review.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/links.h"
#include "engine/services/analytics.h"
#include "game/menu/Garage_ui.h"

namespace rh {

Review* Review::Instance = nullptr;

namespace {
constexpr const char* kSent = "ReviewSended";
}

void Review::awake() { Instance = this; }
void Review::on_destroy() {
  // Only the registered component clears the pointer, so a later one that took over keeps its
  // place.
  if (Instance == this) Instance = nullptr;
}

bool Review::ExistRound(int n) const { return std::find(rounds.begin(), rounds.end(), n) != rounds.end(); }
bool Review::isShown() const { return garage::shown(ReviewWindow); }

void Review::ShowReviewWindow() {
  if (eng::prefs().get_int(kSent, 0) > 2) return;
  eng::log_info("Review: Request to show a window review");
  // A stored count of zero or less is treated as round 1.
  curRound = std::max(1, eng::prefs().get_int("level_start_count", 1));
  eng::log_info("curRound={}", curRound);
  if (ExistRound(curRound)) {
    eng::log_info("Review: starting");
    open_reason = "round_" + std::to_string(curRound);
    open();
  }
}

void Review::ReviewTrain(int id) {
  eng::log_info("Review: The train was opened {}", id);
  if (eng::prefs().get_int(kSent, 0) > 2) return;
  for (int32_t t : id_trains) {
    if (t != id) continue;
    open_reason = "open_train_" + std::to_string(id);
    ShowReviewWindowNOW();
  }
}

void Review::ShowReviewWindowNOW() {
  eng::log_info("Review: Opening the rating");
  // Each showing for a locomotive adds one to the counter, so the third brings it to 3 and is the
  // last; showings for a round leave it alone.
  eng::prefs().set_int(kSent, eng::prefs().get_int(kSent, 0) + 1);
  open();
}

void Review::open() {
  garage::show(ReviewWindow, true);
  garage::show(NoStarSelect, false);
  SetStars(0);
}

void Review::SetStars(int n) {
  curStar = n;
  // With n = 3 the stars at indexes 0, 1 and 2 are shown and the rest hidden; 0 hides them all.
  for (size_t i = 0; i < stars.size(); ++i) garage::show(stars[i], int(i) < n);
}

void Review::report(int result) {
  eng::Json p = eng::Json::object();
  p["show_reason"] = open_reason;
  p["rate_result"] = result;
  eng::analytics().report_event("rate_us", p);
}

void Review::sendReview() {
  if (curStar == 0) {
    garage::show(NoStarSelect, true);
    return;
  }
  if (curStar >= minStar) {
    eng::open_link(StoreURL);
    // Jumps straight to 3, the first value that both triggers refuse.
    eng::prefs().set_int(kSent, 3);
  }
  garage::show(ReviewWindow, false);
  report(curStar);
}

void Review::close() {
  // A result of 0 marks a window closed without a rating, since sendReview refuses to send 0.
  report(0);
  garage::show(ReviewWindow, false);
}

}  // namespace rh
