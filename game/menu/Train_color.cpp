/*
 * Lets the player repaint the body or the smoke of the selected locomotive. Slider moves go
 * straight to the display model as a preview, and the record takes the colour only in
 * saveColorTrain, after payment. Both modes share colorBody as the working colour; isTrainColor
 * and isSmokeColor decide where it goes. SelectTrain has to supply train_Controller first, since
 * previews, saving and reverting work through it.
 */
#include "game/menu/Train_color.h"

#include "engine/render/sprite.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"
#include "game/menu/Select_locomotive.h"

namespace rh {

namespace {

eng::Color body_color(const Train_controller& m) { return m.ColorBody ? m.ColorBody->color : eng::Color::white(); }

eng::Color smoke_color(const Train_controller& m) {
  const TrainSmokeController::Color32 c = m.smokeController ? m.smokeController->blackSmokeColor
                                                            : TrainSmokeController::Color32{};
  // Smoke is stored in bytes, while the sliders use 0..1: 51 becomes 0.2.
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

// Finds the record by using the model's id_data as an index into Trains. The result is null
// without a model or data, or with an id out of range, so callers have to check it.
Train_data_sm* Train_color::record() const {
  Train_controller* m = train_Controller.get();
  Data_manager* dm = Data_manager::Instance;
  if (!m || !dm || m->id_data < 0 || size_t(m->id_data) >= dm->Trains.size()) return nullptr;
  return &dm->Trains[size_t(m->id_data)];
}

void Train_color::payButton(bool usable) { Utils::setInteractable(PayColorBtn.get(), usable, false); }

void Train_color::slidersFrom(eng::Color c) {
  // The whole colour is taken over because alpha has no slider; later channel changes keep this
  // alpha.
  colorBody = c;
  // A notifying setter could call onChannel for each slider, painting half-updated colours and
  // enabling the pay button without any input from the player.
  if (eng::Slider* s = R_slider.get()) s->set_value_without_notify(c.r);
  if (eng::Slider* s = G_slider.get()) s->set_value_without_notify(c.g);
  if (eng::Slider* s = B_slider.get()) s->set_value_without_notify(c.b);
}

void Train_color::SelectTrain() {
  if (Select_locomotive* s = select_Locomotive.get()) train_Controller = s->GetTrain_Controller();
  if (Train_controller* m = train_Controller.get()) m->SmokeFalse();
}

void Train_color::PaintWindow(bool act) {
  // Closing a panel that was already closed must not run PageLeft, which reverts and saves.
  const bool was = garage::shown(generalPanel);
  garage::show(generalPanel, act);
  garage::show(Editor, false);
  garage::show(ModeButtons, true);
  garage::show(Title, true);
  garage::show(TitleSmoke, false);
  garage::show(TitleTrain, false);
  if (act) {
    offSmoke();
    Train_data_sm* r = record();
    // saveColorTrain charges this stored value, so the price paid is the one shown here.
    cost = r ? r->costPaint : 0;
    garage::set_text(CostPainting, std::to_string(cost));
  } else if (was) {
    PageLeft();
  }
}

void Train_color::PageLeft() {
  offSmoke();
  RevertColorTrain(false);
}

void Train_color::windowTrainPaint(bool act) {
  offSmoke();
  garage::show(Editor, act);
  garage::show(ModeButtons, !act);
  garage::show(Title, !act);
  garage::show(TitleSmoke, false);
  garage::show(TitleTrain, act);
  isTrainColor = act;
  if (act) {
    // The two mode flags exclude each other; with both set, onChannel would paint only the body.
    isSmokeColor = false;
    if (Train_controller* m = train_Controller.get()) slidersFrom(body_color(*m));
  }
  // Payment stays off until a slider moves, so an unchanged colour can't be bought.
  payButton(false);
}

void Train_color::windowSmokePaint(bool act) {
  if (act) onSmoke();
  else offSmoke();
  garage::show(Title, !act);
  garage::show(TitleSmoke, act);
  garage::show(TitleTrain, false);
  garage::show(Editor, act);
  garage::show(ModeButtons, !act);
  isSmokeColor = act;
  if (act) {
    isTrainColor = false;
    if (Train_controller* m = train_Controller.get()) slidersFrom(smoke_color(*m));
  }
  payButton(false);
}

void Train_color::onSmoke() {
  if (Train_controller* m = train_Controller.get()) m->SmokeTrue();
}

void Train_color::offSmoke() {
  if (Train_controller* m = train_Controller.get()) m->SmokeFalse();
}

void Train_color::onChannel(int channel, float v) {
  Train_controller* m = train_Controller.get();
  if (!m) return;
  (channel == 0 ? colorBody.r : channel == 1 ? colorBody.g : colorBody.b) = v;
  // Only the model changes here. From (1, 0.5, 0), onGreen(0.2) previews (1, 0.2, 0) while the
  // record keeps the old colour for a revert.
  if (isTrainColor) m->setColorBody(colorBody.r, colorBody.g, colorBody.b, colorBody.a);
  else if (isSmokeColor) m->setColorSmoke(colorBody.r, colorBody.g, colorBody.b, colorBody.a);
  Train_data_sm* r = record();
  Data_manager* dm = Data_manager::Instance;
  payButton(r && dm && float(dm->Player.safeGold) >= float(r->costPaint));
}

void Train_color::onRed(float v) { onChannel(0, v); }
void Train_color::onGreen(float v) { onChannel(1, v); }
void Train_color::onBlue(float v) { onChannel(2, v); }

void Train_color::saveColorTrain() {
  Data_manager* dm = Data_manager::Instance;
  Train_data_sm* r = record();
  if (!dm || !r) return;
  // Payment comes before the record is written; a refusal leaves both the record and the preview
  // as they are.
  if (!dm->Player.getGold(float(cost), false)) return;
  if (isTrainColor) r->ColorBody = colorBody;
  else if (isSmokeColor) r->ColorSmoke = colorBody;
  dm->SaveJson(true);
  if (Menu::Instance) Menu::Instance->UpdateMoney();
  // Keeps a second press from charging again for the colour just saved.
  payButton(false);
}

// Puts both recorded colours back on the model, whichever mode is active, and leaves the record
// alone.
void Train_color::cancelColorTrain() {
  Train_controller* m = train_Controller.get();
  Train_data_sm* r = record();
  Data_manager* dm = Data_manager::Instance;
  if (!m || !r || !dm) return;
  m->setColorBody(r->ColorBody.r, r->ColorBody.g, r->ColorBody.b, r->ColorBody.a);
  m->setColorSmoke(r->ColorSmoke.r, r->ColorSmoke.g, r->ColorSmoke.b, r->ColorSmoke.a);
  payButton(float(dm->Player.safeGold) >= float(r->costPaint));
}

void Train_color::OpenDialog() { garage::show(Dialog, true); }

// With orig false the recorded colour returns and the preview is lost. With orig true the Standart
// colour replaces the recorded one, at no charge. Only the active mode's colour is touched; with
// neither mode active no colour changes, but the data is still saved.
void Train_color::RevertColorTrain(bool orig) {
  Train_controller* m = train_Controller.get();
  Train_data_sm* r = record();
  Data_manager* dm = Data_manager::Instance;
  if (m && r) {
    if (isTrainColor) {
      eng::Color c = orig ? r->ColorBodyStandart : r->ColorBody;
      m->setColorBody(c.r, c.g, c.b, c.a);
      r->ColorBody = c;
      // The sliders are set from the model after its repaint, so the next move starts from the
      // colour on display.
      slidersFrom(body_color(*m));
    } else if (isSmokeColor) {
      eng::Color c = orig ? r->ColorSmokeStandart : r->ColorSmoke;
      m->setColorSmoke(c.r, c.g, c.b, c.a);
      r->ColorSmoke = c;
      slidersFrom(smoke_color(*m));
    }
  }
  if (dm) dm->SaveJson(true);
  garage::show(Dialog, false);
  if (dm && m) payButton(false);
}

}  // namespace rh
