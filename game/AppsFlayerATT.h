#pragma once
// Starts the install-attribution SDK once the ads wrapper reaches it (2 s later for a player
// still in the tutorial). Kept across scene loads; a later copy destroys itself.
#include <string>

#include "engine/core/object.h"
#include "engine/services/attribution.h"

namespace rh {

class AppsFlayerATT : public eng::Component, public eng::ConversionListener {
 public:
  static inline AppsFlayerATT* Instance = nullptr;

  std::string devKey;   // settings (data/services/services.json), empty by default
  std::string appID;
  std::string UWPAppID;  // another platform's id; not used
  bool isDebug = false;
  bool getConversionData = false;

  void LoadSettings();
  void init();
  bool started() const { return started_; }

  void awake() override;
  void on_destroy() override;

  void onConversionDataSuccess(const std::string& data) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& data) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 private:
  eng::Routine StartRoutine(float delay);
  bool started_ = false;
};

}  // namespace rh
