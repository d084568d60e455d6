// The drawn consent windows in the consent flow: the GDPR dialog (modal, its links, its accept
// button) and the consent platform's first layer (accept all or decline).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/consent_first_layer_view.h"
#include "engine/services/consent_platform.h"
#include "engine/services/reachability.h"
#include "game/ServiceViews.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/UserConsentManager.h"
#include "tests/views/views_env.h"

namespace rh::test {
namespace {

using namespace rh::Orva;

class ConsentViewsTest : public ViewsStage {
 protected:
  ConsentViewsTest() {
    eng::install_consent_platform(&platform);
    eng::set_internet_reachability([] { return true; });
    platform.settings().init_delay = 0.2;
    InstallServiceViews();
    GDPRWindowController::OpenUrl = [this](const std::string& url) { opened.push_back(url); };
  }
  // This body runs before the fixture's members are destroyed, so the hooks let go of the platform
  // and of the captured fixture while both still exist. The manager goes first, while the views
  // and the platform it works with are still installed.
  ~ConsentViewsTest() override {
    UserConsentManager::SetInstance(nullptr);
    GDPRWindowController::OpenUrl = nullptr;
    UninstallServiceViews();
    eng::set_internet_reachability(nullptr);
    eng::install_consent_platform(nullptr);
  }
  // Each call replaces the manager, so one test can run the flow several times. Saved settings are
  // left as they are; a caller that wants a first run has to erase them.
  void start() {
    eng::Json settings{{"rulesetId", "test-ruleset"},
                       {"termsLink", "https://example.com/terms"},
                       {"privacyLink", "https://example.com/privacy"},
                       {"companyName", "Railhaul"},
                       {"steps", {"GdprStep", "CmpStep"}}};
    eng::Json texts{{"entries",
                     {{{"locale", "en-US"},
                       {"header", "Your privacy"},
                       {"description", "We use data from your device to run the game and show adverts."},
                       {"accept", "Accept"},
                       {"terms", "Terms of\nuse"},
                       {"privacy", "Privacy\npolicy"}}}}};
    UserConsentManager::SetInstance(
        std::make_unique<UserConsentManager>(UserConsentSettings::FromJson(settings), UserConsentLocalization::FromJson(texts)));
    // Counts completions instead of setting a flag, so a flow that reported its end twice would
    // fail the checks for exactly 1.
    UserConsentManager::StartFlowSafe([this] { ++finished; });
  }
  // The text may sit on a child, as with a button's label. A missing object gives an empty string,
  // so a comparison fails with a readable message instead of a crash.
  std::string text_of(const std::string& name) {
    eng::GameObject* o = world.find(name);
    auto* t = o ? o->get_component_in_children<eng::Text>() : nullptr;
    return t ? t->text : std::string();
  }

  eng::StandInConsentPlatform platform;
  std::vector<std::string> opened;
  int finished = 0;
};

TEST_F(ConsentViewsTest, TheGdprDialogIsModalOpensItsLinksAndEndsOnlyByAccepting) {
  start();
  run(1.0);
  ASSERT_NE(world.find("GDPRWindow"), nullptr);
  ASSERT_NE(world.find("GDPR_Accept"), nullptr);
  EXPECT_EQ(text_of("GDPR_Accept"), "ACCEPT");         // upper-cased once the dialog is up
  EXPECT_EQ(text_of("GDPR_Terms"), "Terms of use");    // one line
  EXPECT_EQ(text_of("GDPR_Header"), "Your privacy");

  shot("gdpr");
  const eng::FrameImage f = frame();
  EXPECT_FALSE(game_visible(f, 5, 5));
  EXPECT_FALSE(game_visible(f, 634, 354));
  // Pixels with any channel above 0.75 count as bright. The game's green peaks at 0.6, so a high
  // share means the light panel was really drawn.
  EXPECT_GT(stats(f, rect_of("GDPR_Panel")).bright_share, 0.5f);
  EXPECT_GT(stats(f, rect_of("GDPR_Header")).mean.r, 0.0f);
  const RegionStats header = stats(f, rect_of("GDPR_Header"));
  EXPECT_LT(header.bright_share, 0.95f);  // dark letters on the light panel
  const RegionStats accept = stats(f, rect_of("GDPR_Accept"));
  // Much red and little blue is the orange of the button. The green background has only 0.2 red
  // and could not pass.
  EXPECT_GT(accept.mean.r, 0.6f);
  EXPECT_LT(accept.mean.b, 0.4f);

  run(30.0);  // no time-out: it waits for the player
  EXPECT_EQ(finished, 0);
  ASSERT_NE(world.find("GDPRWindow"), nullptr);

  ASSERT_TRUE(click("GDPR_Terms"));
  ASSERT_TRUE(click("GDPR_Privacy"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms", "https://example.com/privacy"}));
  ASSERT_NE(world.find("GDPRWindow"), nullptr);  // links leave the dialog open
  ASSERT_TRUE(click("GDPR_Shade"));               // a press outside the panel does nothing
  ASSERT_NE(world.find("GDPRWindow"), nullptr);

  ASSERT_TRUE(click("GDPR_Accept"));
  frames(2);
  EXPECT_EQ(world.find("GDPRWindow"), nullptr);
  // The acceptance is already saved two frames after the press, while the end of the flow is given
  // another second.
  EXPECT_EQ(prefs.get_int("cons", 0), 1);
  run(1.0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(world.find("ConsentFirstLayer"), nullptr);  // no consent to collect for the region
  EXPECT_TRUE(game_visible(frame(), 5, 5));
}

TEST_F(ConsentViewsTest, TheFirstLayerAnswersWithTheChoicePressed) {
  struct Case {
    const char* button;
    bool granted;
  };
  // Both answers go through the same steps, so the button pressed is the only difference between
  // the passes.
  for (const Case& c : {Case{"ConsentFirstLayer_Accept", true}, Case{"ConsentFirstLayer_Decline", false}}) {
    SCOPED_TRACE(c.button);
    // The first pass leaves its answers saved. Erasing them makes the second pass a first run too,
    // so that the dialog and the layer appear again.
    prefs.erase_all();
    // This is what brings up the second window. In the dialog's own test it is left alone and no
    // layer appears.
    platform.settings().should_collect_consent = true;
    finished = 0;
    start();
    run(0.5);
    ASSERT_TRUE(click("GDPR_Accept"));
    run(1.0);
    ASSERT_NE(world.find("ConsentFirstLayer"), nullptr);
    // Accepting the dialog completes only the first of the two steps; the flow is not over until
    // the layer is answered.
    EXPECT_EQ(finished, 0);
    if (c.granted) shot("first_layer");
    const eng::FrameImage f = frame();
    EXPECT_FALSE(game_visible(f, 5, 5));
    EXPECT_GT(stats(f, rect_of("ConsentFirstLayer_Panel")).bright_share, 0.5f);
    ASSERT_NE(world.find("ConsentFirstLayer_Purpose1"), nullptr);  // both purposes listed

    ASSERT_TRUE(click(c.button));
    run(0.5);
    EXPECT_EQ(world.find("ConsentFirstLayer"), nullptr);
    EXPECT_EQ(finished, 1);
    // Saved as 1 for either button: it records that an answer was given, while the answer itself
    // is in the consents read below.
    EXPECT_EQ(prefs.get_int("conscmp", 0), 1);
    const auto& got = UserConsentManager::Instance().Context().CmpConsents;
    ASSERT_EQ(got.size(), 2u);
    for (const auto& consent : got) EXPECT_EQ(consent.status, c.granted) << consent.name;
  }
}

// Uses no fixture, because the first part needs a time when no world exists. The view is not
// handed a world; it behaves differently once one has been created.
TEST(FirstLayerView, ASecondScreenAnswersTheFirstWithARefusalAndWithoutAWorldNothingWaits) {
  eng::DrawnFirstLayerView view;
  std::vector<std::vector<eng::CmpConsent>> answers;
  eng::log::set_stderr(false);
  // No world: answered at once with everything refused.
  view.show({{"Analytics", "a", true, true}}, [&](const std::vector<eng::CmpConsent>& c) { answers.push_back(c); });
  // Checked with no frame in between: the callback has already run when show() returns, so a flow
  // without a world is not left waiting.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0][0].status);

  eng::World world;
  world.register_scene("s", [](eng::Scene&) {});
  world.load_scene("s");
  world.step(1.0 / 60);
  view.show({{"Analytics", "a", true, true}}, [&](const std::vector<eng::CmpConsent>& c) { answers.push_back(c); });
  view.show({{"Ads", "b", true, true}}, [&](const std::vector<eng::CmpConsent>& c) { answers.push_back(c); });
  ASSERT_EQ(answers.size(), 2u);  // the first screen was answered (refused) when the second came
  EXPECT_FALSE(answers[1][0].status);
  // Only the second screen is still open, so this answers the request for Ads. The list grows from
  // 2 to 3, which shows that the replaced screen is not answered again.
  view.accept();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2][0].name, "Ads");
  EXPECT_TRUE(answers[2][0].status);
}

}  // namespace
}  // namespace rh::test
