#pragma once
// The drawn sponsored break of the advert stand-in: a full-screen overlay above every other
// canvas with the "Sponsored break" title, a house poster (pressing it counts as a click on the
// advert), a progress bar and a countdown; the close button appears when the countdown ends.
// The stand-in pauses the game while the break shows and puts the time scale back after.
//
// The window is kept across scene loads (full-screen adverts come between scenes) and lives in
// the world current when the break opens. Object names are fixed for scripted input:
// "SponsoredBreak" (root), "SponsoredBreak_Close", "SponsoredBreak_Art".
#include <string>
#include <vector>

#include "engine/core/event.h"

#include "engine/core/object.h"
#include "engine/services/ad_sdk.h"

namespace eng {

class Button;
class Image;
class Text;

class DrawnSponsoredBreakView : public SponsoredBreakView {
 public:
  // The view answers `sdk`'s break: close_break() and click_break() on the player's presses.
  // It makes the stand-in wait for the close button (no closing by itself).
  explicit DrawnSponsoredBreakView(StandInAdSdk& sdk);

  void open(bool rewarded, const std::string& placement, double seconds) override;
  void countdown(double seconds_left) override;
  void close() override;

  GameObject* root() const { return root_.get(); }
  bool close_button_shown() const;

 private:
  void build();
  void show_time(double seconds_left);

  StandInAdSdk& sdk_;
  bool open_ = false;
  bool rewarded_ = false;
  std::string placement_;
  double seconds_ = 0.0;
  double left_ = 0.0;
  int shown_whole_ = -1;
  Handle<GameObject> root_;
  Handle<GameObject> close_;
  Handle<Text> countdown_text_;
  Handle<Image> progress_;
  std::vector<ScopedConnection> clicks_;
};

}  // namespace eng
