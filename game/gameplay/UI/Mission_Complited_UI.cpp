#include "game/gameplay/UI/Mission_Complited_UI.h"

namespace rh {

Mission_Complited_UI* Mission_Complited_UI::Instance = nullptr;

void Mission_Complited_UI::awake() {
  if (!Instance) Instance = this;
}
void Mission_Complited_UI::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void Mission_Complited_UI::ShowMenu() { shown_ = true; }
void Mission_Complited_UI::calcParams() {}
void Mission_Complited_UI::saveData() {}
void Mission_Complited_UI::reward_2x() {}
void Mission_Complited_UI::UpPointADSbuttonRewsrd2x(eng::Button*) {}
void Mission_Complited_UI::GoGarage() {}
void Mission_Complited_UI::GoWorkhop() {}
void Mission_Complited_UI::GoMap() {}
void Mission_Complited_UI::drawGraph() {}
eng::Routine Mission_Complited_UI::drawGraphLater() { co_return; }
void Mission_Complited_UI::leave(const std::string&, int) {}
void Mission_Complited_UI::commitFinish() {}
void Mission_Complited_UI::playWinSound() {}

}  // namespace rh
