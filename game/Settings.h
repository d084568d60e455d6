#pragma once
// The settings window: music and sound volume, the language on two pages of toggles, the cloud
// saved game (sign-in and the picker), the consent settings behind the online gate, outside
// links, and two developer buttons. Opening it stops game time; closing it restores time,
// saves with the cloud copy and shows the garage's locomotive again.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/services/saved_game_picker_view.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class NoInternetWindow;
class Alert;

struct Language_row {
  const char* name;  // given to the localisation facility
  const char* code;
  const char* log;   // the line written when chosen
};

class Settings : public eng::Component {
 public:
  static constexpr int kLanguages = 18;
  static const std::array<Language_row, kLanguages>& languageTable();
  // The row of a language code ("zh-TW" counts as row 13 beside "zh-CN"); 0 for a code not in
  // the table.
  static int rowOfCode(const std::string& code);
  // A row is live when a term table of its code is loaded.
  static bool rowTranslated(int id);

  eng::Handle<eng::GameObject> panel;
  eng::Handle<NoInternetWindow> noInternetWindow;
  eng::Handle<eng::GameObject> WaiterPanel;
  eng::Handle<eng::Button> CMPButton;
  eng::Handle<eng::Slider> MusicSlider, SoundSlider;
  std::array<eng::Handle<eng::Toggle>, kLanguages> languages;
  std::string CallBackURL, VkURL, DiscordURl;
  std::vector<eng::Handle<eng::GameObject>> LanguagePages;
  eng::Handle<eng::Text> LangPage_t;
  eng::Handle<Alert> alert;
  int32_t curPage = 0;
  bool timeIsWalk = true;

  void on_destroy() override;
  void OpenSettings();
  void CloseSettings();
  bool isOpen() const { return open_; }
  void setMusicVolume(float volume);
  void setSoundVolume(float volume);
  void setLanguage(int id);
  void nextLangPage();
  void prevLangPage();
  void setPage(int page);
  void hideAllLanguage();
  void PlayServicesAuth();
  void selectSaveGame();
  void ShowCMP();
  void openCallBackURL();
  void openVkURL();
  void openDiscordURL();
  // Developer builds only.
  void showMaxDebugger();
  void DebugButton();

  // Marks the rows of languages without a table as not translated (not interactable), and
  // the current language's row as the one switched on.
  void drawLanguageRows();
  void markLanguageRow();

 private:
  void loadCloudText(const std::string& text);
  bool open_ = false;
  eng::DrawnSavedGamePickerView picker_;
  eng::ScopedConnection pendingLoad_;
};

}  // namespace rh
