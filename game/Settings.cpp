/*
 * Drives the settings window from opening to closing: it stops game time, fills the controls from
 * the player's data, applies changes as they come and saves on close. Language choices all go
 * through one table whose row number is also the toggle index. Cloud loading runs from sign-in
 * through the picker to a loaded text and a scene reload, with callbacks that capture this
 * component. The consent window is reached through the online gate when one is assigned.
 */
#include "game/Settings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/links.h"
#include "engine/services/analytics.h"
#include "game/Alert.h"
#include "game/Data_manager/Data_manager.h"
#include "game/GPGS/GPGSManager.h"
#include "game/NoInternetWindow.h"
#include "game/ServiceViews.h"
#include "game/Sound/AudioManager.h"
#include "game/consent/UserConsentManager.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Select_locomotive.h"

namespace rh {

const std::array<Language_row, Settings::kLanguages>& Settings::languageTable() {
  // The row order is a contract: setLanguage ids, the languages array, the fixed row 13 and the
  // page split at row 10 all depend on it. Moving a row means changing those as well.
  static const std::array<Language_row, kLanguages> t = {{
      {"English", "en", "Англиский"},
      {"Russian", "ru", "Русский"},
      {"Polish", "pl", "Польский"},
      {"French", "fr", "Французкий"},
      {"Portuguese", "pt", "Португальский"},
      {"German", "de", "Немецкий"},
      {"Italian", "it", "Итальянский"},
      {"Spanish", "es", "Испанский"},
      {"Turkish", "tr", "Turkish"},
      {"Indonesian", "id", "Indonesian"},
      {"Hindi", "hi", "india"},
      {"Malay", "ms", "malay"},
      {"Vietnamese", "vi", "Vietnam"},
      {"Chinese (Simplified)", "zh-CN", "Chinese"},
      {"Thai", "th", "Thai"},
      {"Korean", "ko", "Korea"},
      {"Japanese", "ja", "Japan"},
      {"Portuguese (Brazil)", "pt-BR", "Brazil"},
  }};
  return t;
}

int Settings::rowOfCode(const std::string& code) {
  // This code has no row of its own, so the search below would end at 0, the English row; it is
  // sent to the Chinese row instead.
  if (code == "zh-TW") return 13;
  const auto& t = languageTable();
  for (int i = 0; i < kLanguages; ++i)
    if (code == t[size_t(i)].code) return i;
  return 0;
}

bool Settings::rowTranslated(int id) {
  // Checked before the table is indexed, so callers may pass an id straight from a control.
  if (id < 0 || id >= kLanguages) return false;
  return eng::localization().language_by_code(languageTable()[size_t(id)].code) != nullptr;
}

void Settings::markLanguageRow() {
  const int row = rowOfCode(eng::localization().current_language_code());
  // Set without notifying, so that marking a row is not taken for a choice by the player.
  for (int i = 0; i < kLanguages; ++i)
    if (eng::Toggle* t = languages[size_t(i)].get()) t->set_is_on_without_notify(i == row);
}

void Settings::drawLanguageRows() {
  markLanguageRow();
  for (int i = 0; i < kLanguages; ++i) {
    eng::Toggle* t = languages[size_t(i)].get();
    if (!t) continue;
    const bool live = rowTranslated(i);
    t->set_interactable(live);
    // The optional child label is the opposite of the toggle's state: visible exactly when the row
    // cannot be chosen.
    if (eng::GameObject* mark = t->game_object().find("NotTranslated")) mark->set_active(!live);
  }
}

void Settings::on_destroy() {
  // The installed picker is a pointer to a member of this component, so it must be withdrawn
  // before the component goes. Another object's picker is left in place.
  if (eng::picker_view() == &picker_) eng::install_picker_view(nullptr);
}

void Settings::OpenSettings() {
  if (open_) return;  // a second press while open would record the stopped time as the game's
  open_ = true;
  // Only whether time was running is kept, so CloseSettings sets the scale to 1 or 0. This must be
  // read before the next line stops time.
  timeIsWalk = world().time().time_scale > 0;
  world().time().time_scale = 0;
  garage::show(panel, true);
  if (Data_manager* dm = Data_manager::Instance) {
    // The sliders are filled silently; otherwise showing the stored values would count as changing
    // them.
    if (eng::Slider* s = MusicSlider.get()) s->set_value_without_notify(dm->Player.MusicVolume);
    if (eng::Slider* s = SoundSlider.get()) s->set_value_without_notify(dm->Player.SoundVolume);
  }
  // setPage hides just the page at curPage, so all pages are hidden first to leave a single one
  // visible.
  hideAllLanguage();
  const int row = rowOfCode(eng::localization().current_language_code());
  // Rows 0 to 9 sit on the first page and 10 to 17 on the second: Korean, row 15, opens page index
  // 1, labelled 2/2 when there are two pages.
  setPage(row < 10 ? 0 : 1);
  drawLanguageRows();
  GPGSManager::InvokeOnStatusChangeManual();
  Orva::UserConsentManager* cm = Orva::UserConsentManager::Existing();
  // With no consent manager the button is hidden, just as when the manager does not ask for it.
  const bool cmp = cm && cm->NeedShowCmpButton();
  if (eng::Button* b = CMPButton.get()) b->game_object().set_active(cmp);
  eng::log_info("CMP: CMP window is needed? {}", cmp ? "True" : "False");
  eng::Json p = eng::Json::object();
  p["cmp_button_show"] = cmp;
  eng::analytics().report_event("setting_open", p);
}

void Settings::CloseSettings() {
  // Closing a window that is not open must not touch the time scale or save.
  if (!open_) return;
  open_ = false;
  garage::show(panel, false);
  world().time().time_scale = timeIsWalk ? 1.0f : 0.0f;
  if (Data_manager* dm = Data_manager::Instance) dm->SaveJson(true);
  if (Select_locomotive* s = Select_locomotive::Instance) s->selectTrain(s->Selected, false);
}

void Settings::setMusicVolume(float volume) {
  if (Data_manager* dm = Data_manager::Instance) dm->Player.MusicVolume = volume;
  if (AudioManager* a = AudioManager::Instance) {
    // The scene's base volume times the player's: a base of 0.3 with the slider at 0.5 gives 0.15.
    // AudioSettings puts the base into volumeSounds.
    const float v = a->volumeSounds * volume;
    eng::log_info("{}", v);
    a->setVolume(v);
  }
}

void Settings::setSoundVolume(float volume) {
  // Nothing is pushed to playing sources here; the train sounds read this value themselves when
  // they start or fade.
  if (Data_manager* dm = Data_manager::Instance) dm->Player.SoundVolume = volume;
}

void Settings::setLanguage(int id) {
  if (id < 0 || id >= kLanguages) return;
  const Language_row& row = languageTable()[size_t(id)];
  eng::log_info("{}", row.log);
  if (!rowTranslated(id)) {
    eng::log_warning("Settings: для языка {} ({}) ещё нет перевода, язык не изменён", row.name, row.code);
    // The pressed toggle has already switched over, so the mark is put back on the language still
    // in use.
    markLanguageRow();
    return;
  }
  eng::Localization& loc = eng::localization();
  // The lookup cannot give null here because rowTranslated has just found the same code. Choosing
  // the current language again skips the switch.
  if (loc.current_language_code() != row.code) loc.set_language(loc.language_by_code(row.code)->name, row.code, true);
  markLanguageRow();
}

void Settings::setPage(int page) {
  if (LanguagePages.empty()) return;
  // An index outside the list is moved to the nearest page, for example 5 becomes 1 with two
  // pages.
  page = std::clamp(page, 0, int(LanguagePages.size()) - 1);
  // Pages are hidden by a zero scale and stay active. The old page is hidden before the new one is
  // shown, so setting the current page again still leaves it visible.
  if (curPage >= 0 && size_t(curPage) < LanguagePages.size())
    if (eng::GameObject* p = LanguagePages[size_t(curPage)].get()) p->set_local_scale({0, 0, 0});
  curPage = page;
  if (eng::GameObject* p = LanguagePages[size_t(page)].get()) p->set_local_scale({1, 1, 1});
  garage::set_text(LangPage_t, std::to_string(page + 1) + "/" + std::to_string(LanguagePages.size()));
}

// Wraps at the end: with two pages, index 1 goes on to 0.
void Settings::nextLangPage() { setPage(curPage + 1 >= int(LanguagePages.size()) ? 0 : curPage + 1); }
// Wraps the other way, from index 0 to the last page; with no pages setPage returns before using
// the index.
void Settings::prevLangPage() { setPage(curPage - 1 < 0 ? int(LanguagePages.size()) - 1 : curPage - 1); }

void Settings::hideAllLanguage() {
  for (auto& p : LanguagePages)
    if (p) p->set_local_scale({0, 0, 0});
}

void Settings::PlayServicesAuth() {
  // A player already signed in goes straight to the picker.
  if (GPGSManager::IsAuthenticated()) {
    selectSaveGame();
    return;
  }
  GPGSManager::Initialize(false);
  Data_manager* dm = Data_manager::Instance;
  // The stored account is handed over for comparison; the answer in same is only logged, and
  // success alone decides whether the picker opens.
  GPGSManager::Auth([this](bool success, bool same) {
    eng::log_info("GPGS: авторизация {} аккаунт тот же {}", success ? "True" : "False", same ? "True" : "False");
    if (success) selectSaveGame();
  }, dm ? dm->Player.Accaunt : std::string());
}

void Settings::loadCloudText(const std::string& text) {
  Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  if (!dm->LoadJson(text)) {
    // Not a saved game: the game stays as it was.
    garage::show(WaiterPanel, false);
    const std::string msg = eng::localization().text_or("Garage_settings_cloud_refused", "The cloud save could not be read.");
    if (Alert* a = alert.get()) a->AlertShow(msg, "");
    else eng::log_warning("{}", msg);
    return;
  }
  // The scene is built again so that its objects start from the loaded data.
  Scene_manager::ReloadScene();
}

void Settings::selectSaveGame() {
  garage::show(WaiterPanel, true);
  // The player's own choice gets the drawn picker (when the game draws its service windows);
  // the start-up's cloud step keeps the games service's own answer.
  if (ServiceViewsInstalled()) eng::install_picker_view(&picker_);
  GPGSManager::ShowSavesUI([this](GPGSManager::Status status, std::vector<uint8_t> bytes) {
    // Both callbacks withdraw the picker first, so it does not stay installed for a later request
    // from elsewhere.
    if (eng::picker_view() == &picker_) eng::install_picker_view(nullptr);
    eng::log_info("GPGS: Данные выбранны и загружены {}", int(status));
    if (status != GPGSManager::Status::Success || bytes.empty()) {
      eng::log_warning("GPGS: Ошибка загрузки сохранения");
      garage::show(WaiterPanel, false);
      return;
    }
    // The bytes become a string of their own because the handler below may need them after this
    // callback has returned.
    std::string text(bytes.begin(), bytes.end());
    Data_manager* dm = Data_manager::Instance;
    // The game's own load is still under way, so the cloud text waits for its end instead of
    // competing with it.
    if (dm && !dm->isLoad) {
      pendingLoad_ = dm->onLoadDone.connect([this, text] {
        // Makes the handler run once; a later load must not apply this cloud text again.
        pendingLoad_.disconnect();
        loadCloudText(text);
      });
      return;
    }
    loadCloudText(text);
  }, [this] {
    if (eng::picker_view() == &picker_) eng::install_picker_view(nullptr);
    garage::show(WaiterPanel, false);
    eng::log_info("GPGS: Было созданно сохранение");
  }, false);
}

void Settings::ShowCMP() {
  eng::analytics().report_event("cmp_button_click");
  NoInternetWindow* gate = noInternetWindow.get();
  auto show = [] {
    if (Orva::UserConsentManager* cm = Orva::UserConsentManager::Existing()) cm->ShowCmpFromSettings();
  };
  // Without a gate the consent window is asked for directly, with no online check.
  if (!gate) {
    show();
    return;
  }
  gate->Execute_if_InternetAvaible(show, [this] {
    // Runs when the gate's window closes, whether the connection came back or the player gave up.
    if (eng::Button* b = CMPButton.get()) b->set_interactable(true);
  });
}

void Settings::openCallBackURL() { eng::open_link(CallBackURL); }
void Settings::openVkURL() { eng::open_link(VkURL); }
void Settings::openDiscordURL() {}

void Settings::showMaxDebugger() { eng::log_info("ShowMed"); }

void Settings::DebugButton() {
  Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  dm->Player.safeGold = float(dm->Player.safeGold) + 99999.0f;
  dm->Player.safeSilver = float(dm->Player.safeSilver) + 999999.0f;
  dm->Player.safeBlueprint = int32_t(dm->Player.safeBlueprint) + 999;
  for (Train_data_sm& t : dm->Trains) t.isOpen = true;
  // Opens three fixed regions by index; an index beyond the list is logged and skipped.
  for (int r : {0, 3, 6}) {
    if (size_t(r) < dm->Regions.size()) dm->Regions[size_t(r)].isActive = true;
    else eng::log_warning("Settings: региона {} нет, пропущен", r);
  }
  dm->Crew.Driver.Progress = 100;
  dm->Crew.Mechanic.Progress = 100;
  // Raised after both crew values are set, so a listener sees the two together.
  dm->Crew.onProgresChange.raise();
  dm->onBankUpdate.raise();
}

}  // namespace rh
