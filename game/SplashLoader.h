#pragma once
// The start scene's splash. The scene keeper hands it the loaded game state (init); it runs the
// consent manager's flow, tells the ads wrapper the answer (consent given and online), records
// the consent step ("GDPR" = 1), raises the start-up steps one by one m_InitDelay seconds of
// real time apart, waits the rest of TimeToSceneLoad (clamped to 0.5..3 s, game time) and opens
// "SplashLoader", whose loading scene opens the garage.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace rh {

class Data_manager;

class SplashLoader : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Accepted;    // shown when the consent step was passed before
  eng::Handle<eng::GameObject> NoAccepted;  // scene data only
  eng::Handle<eng::GameObject> GDPRWindow;  // scene data only
  float TimeToSceneLoad = 2.0f;
  std::string UrlPrivacy;
  std::string UrlRules;
  std::vector<std::function<void()>> SmpSequence;  // the start-up steps (an empty one is skipped)
  float m_InitDelay = 0.15f;

  // The entry: bound to the keeper's isLoadedData.
  void init(Data_manager& data);
  void AcceptGDPR();
  void goSplash();
  void GoUrlPrivacy();
  void GoUrlRules();

  // The wait after the start-up steps: what is left of `total` after `steps` pauses of
  // `delay`, clamped to 0.5..3 s.
  static float RemainingWait(float total, size_t steps, float delay);

  bool is_accepted() const { return isAccepted; }
  Data_manager* game_state() const { return data; }

 private:
  eng::Routine StartUp();
  void OnConsentFlowEnd();

  Data_manager* data = nullptr;
  bool isAccepted = false;
  bool sequenceStarted_ = false;
};

}  // namespace rh
