// The one start-up call: the drawn windows replace the logging ones, and going back restores
// the stand-ins as they were.
#include <gtest/gtest.h>

#include "engine/services/ad_sdk.h"
#include "engine/services/consent_platform.h"
#include "game/ADS/AppLovinBase.h"
#include "game/ServiceViews.h"
#include "game/consent/GDPRWindowController.h"

namespace rh::test {
namespace {

TEST(ServiceViewsInstall, DrawnViewsBecomeTheDefaultAndUninstallPutsTheStandInsBack) {
  eng::StandInAdSdk sdk;
  eng::StandInConsentPlatform platform;
  eng::install_ad_sdk(&sdk);
  eng::install_consent_platform(&platform);
  ASSERT_TRUE(sdk.settings().auto_close);

  InstallServiceViews();
  InstallServiceViews();  // a second call is harmless
  EXPECT_TRUE(ServiceViewsInstalled());
  EXPECT_FALSE(sdk.settings().auto_close);  // the break waits for its close button
  EXPECT_TRUE(Orva::GDPRWindowController::MakeView);
  EXPECT_NE(Orva::GDPRWindowController::MakeView(), nullptr);
  EXPECT_TRUE(AppLovinBase::DefaultWaiterPanel);

  UninstallServiceViews();
  EXPECT_FALSE(ServiceViewsInstalled());
  EXPECT_TRUE(sdk.settings().auto_close);
  EXPECT_FALSE(Orva::GDPRWindowController::MakeView);
  EXPECT_FALSE(AppLovinBase::DefaultWaiterPanel);
  eng::install_consent_platform(nullptr);
  eng::install_ad_sdk(nullptr);
}

}  // namespace
}  // namespace rh::test
