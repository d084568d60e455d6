#pragma once
// The rating window: asks for one to five stars when the started-mission count reaches one of
// the rounds, or when one of the chosen locomotives opens. A rating at or above minStar opens
// the game's store page and ends all further windows. Any scene can carry it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace rh {

class Review : public eng::Component {
 public:
  static Review* Instance;
  std::vector<int32_t> rounds;
  eng::Handle<eng::GameObject> ReviewWindow, NoStarSelect;
  std::vector<eng::Handle<eng::GameObject>> stars;
  std::vector<int32_t> id_trains;
  int32_t minStar = 4;
  int32_t curStar = 0;
  std::string open_reason;
  int32_t curRound = 0;
  std::string StoreURL;

  void awake() override;
  void on_destroy() override;
  void ShowReviewWindow();
  void ReviewTrain(int id);
  void ShowReviewWindowNOW();
  void SetStars(int n);
  void sendReview();
  void close();
  bool ExistRound(int n) const;
  bool isShown() const;

 private:
  void open();
  void report(int result);
};

}  // namespace rh
