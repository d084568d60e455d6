// "Splash": the start scene. It holds the game state's own copies and their keeper, the ads
// wrapper (which starts its SDK when created), the splash with its start-up steps (crash
// reporting, the social SDK wrapper and the attribution starter come to life one by one) and
// the links to the privacy policy and the terms of use.
#include "engine/core/world.h"
#include "game/ADS/AppLovinBase.h"
#include "game/AppsFlayerATT.h"
#include "game/CrashlyticsInit.h"
#include "game/Data_manager/Data_manager.h"
#include "game/FacebookBase.h"
#include "game/LanguageGroup.h"
#include "game/SplashLoader.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/menu/Garage_settings.h"
#include "game/AutoQuality.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

void build_Splash(eng::Scene& scene) {
  const eng::Color dusk{0.12f, 0.13f, 0.18f, 1};
  eng::GameObject* canvas = make_backdrop(scene, dusk);
  // The quality level by the machine's memory: up to 2 GB low, up to 4 GB medium, else high.
  canvas->add_component<AutoQuality>()->Qualitys = {{{0, 2}, 0}, {{2, 4}, 1}, {{4, 64}, 2}};
  make_text(canvas, "Title", "RAILHAUL", {1400, 200}, {0, 160}, 170, {0.98f, 0.86f, 0.6f, 1}, eng::FontStyle::bold);
  make_text(canvas, "Subtitle", term("flow_splash_subtitle", "Freight across the valleys"), {1400, 80}, {0, 30}, 52,
            {0.85f, 0.86f, 0.9f, 1});
  eng::Text* accepted = make_text(canvas, "Accepted", term("flow_consent_given", "Consent given. Thank you!"),
                                  {1400, 60}, {0, -90}, 38, {0.6f, 0.85f, 0.65f, 1});
  accepted->game_object().set_active(false);
  eng::Text* not_accepted = make_text(canvas, "NoAccepted", "", {1400, 60}, {0, -90}, 38, {0.9f, 0.7f, 0.6f, 1});
  not_accepted->game_object().set_active(false);

  const Flow_settings& settings = Flow_settings::get();
  // The first start's language from the system language (never over a remembered choice).
  auto* language = scene.create_object("LanguageGroup")->add_component<LanguageGroup>();
  for (const Garage_language_group& g : Garage_settings::get().language_groups)
    language->Groups.push_back({g.targetLanguageName, g.targetLanguageCode, g.triggerLanguages});
  auto* splash = scene.create_object("SplashLoader")->add_component<SplashLoader>();
  splash->Accepted = &accepted->game_object();
  splash->NoAccepted = &not_accepted->game_object();
  splash->TimeToSceneLoad = settings.TimeToSceneLoad;
  splash->UrlPrivacy = settings.UrlPrivacy;
  splash->UrlRules = settings.UrlRules;
  eng::Handle<SplashLoader> splash_handle(splash);
  // The start-up steps: each service's object comes to life (its own set-up runs when made).
  splash->SmpSequence = {
      [] { eng::world().create_object("CrashlyticsInit")->add_component<CrashlyticsInit>(); },
      [] { eng::world().create_object("FacebookBase")->add_component<FacebookBase>(); },
      [] {
        auto* att = eng::world().create_object("AppsFlayerATT")->add_component<AppsFlayerATT>();
        att->LoadSettings();
      },
  };
  make_button(canvas, "Privacy_Link", term("flow_privacy", "Privacy policy"), {-340, -470},
              [splash_handle] {
                if (auto* s = splash_handle.get()) s->GoUrlPrivacy();
              },
              {520, 72});
  make_button(canvas, "Rules_Link", term("flow_rules", "Terms of use"), {340, -470},
              [splash_handle] {
                if (auto* s = splash_handle.get()) s->GoUrlRules();
              },
              {520, 72});

  auto* ads = scene.create_object("AppLovinBase")->add_component<AppLovinBase>();
  ads->LoadSettings();
  ads->CanvasTr = canvas;

  // The keeper comes last, so that the splash is awake when the game state is handed over.
  TD_cheker* keeper = add_keeper(scene, true);
  keeper->isLoadedData.connect([splash_handle](Data_manager& data) {
    if (auto* s = splash_handle.get()) s->init(data);
  });
}

}  // namespace rh::scenes
