// The consent flow over the consent-platform stand-in: first and second start, offline, a
// platform error, a missing ruleset, configuration errors, a silent platform screen, and the
// stored answers (each one flushed to disk at once).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/paths.h"
#include "engine/services/consent_platform.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/GDPRWindowFixer.h"
#include "game/consent/SettingsCMPMainThreadCallbackDispatcher.h"
#include "game/consent/SettingsCmpStep.h"
#include "game/consent/UserConsentManager.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

using namespace rh::Orva;

// Stands in for the drawn dialog. It counts shows in the fixture's counter, because each view is a
// new object made by `MakeView`, and it never answers by itself: the test presses the button
// through `open`.
class FakeDialogView : public GdprDialogView {
 public:
  explicit FakeDialogView(int& shows) : shows_(shows) {}
  void show(GDPRWindowController& c) override {
    ++shows_;
    open = &c;
  }
  void refresh(GDPRWindowController&) override {}
  void close() override {}
  // Static, so the test can reach the controller without owning the view. `close()` leaves it set,
  // which is why the fixture clears it before each test.
  static inline GDPRWindowController* open = nullptr;

 private:
  int& shows_;
};

class ConsentTest : public PlatformTest {
 protected:
  ConsentTest() {
    dir = std::filesystem::temp_directory_path() /
          ("rh_consent_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    disk = std::make_unique<eng::Prefs>(dir / "prefs.json");
    eng::install_prefs(disk.get());
    eng::install_consent_platform(&platform);
    // Half a second before the platform reports back. The initialisation-error case below is
    // expected to end around this moment.
    platform.settings().init_delay = 0.5;
    GDPRWindowController::MakeView = [this] { return std::make_unique<FakeDialogView>(dialog_shows); };
    FakeDialogView::open = nullptr;
  }
  ~ConsentTest() override {
    // The manager goes first, while the platform and the settings it worked with are still
    // installed.
    UserConsentManager::SetInstance(nullptr);
    GDPRWindowController::MakeView = nullptr;
    eng::install_consent_platform(nullptr);
    // Must come before `disk` is destroyed with the other members, or the installed pointer would
    // dangle until the base destructor runs.
    eng::install_prefs(&prefs);
    std::filesystem::remove_all(dir);
  }

  static eng::Json settings_json(const char* ruleset = "test-ruleset") {
    return eng::Json{{"rulesetId", ruleset}, {"steps", {"PrewarmedAttStep", "GdprStep", "AttStep", "CmpStep"}},
                     {"dialogStandInAccepts", false}};
  }
  void make(const eng::Json& s = settings_json()) {
    UserConsentManager::SetInstance(std::make_unique<UserConsentManager>(UserConsentSettings::FromJson(s), UserConsentLocalization{}));
  }
  void start() {
    // Counts the calls instead of setting a flag, so a flow that ends twice is caught.
    UserConsentManager::StartFlowSafe([this] { ++callbacks; });
  }
  // The stored settings as written on disk.
  eng::Json on_disk() const {
    std::ifstream in(dir / "prefs.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, text that can't be parsed gives a discarded value instead of a
    // throw.
    return eng::Json::parse(ss.str(), nullptr, false);
  }
  void accept_dialog() {
    ASSERT_NE(FakeDialogView::open, nullptr);
    FakeDialogView::open->OnAcceptClick();
  }

  std::filesystem::path dir;
  std::unique_ptr<eng::Prefs> disk;
  eng::StandInConsentPlatform platform;
  int dialog_shows = 0;
  int callbacks = 0;
};

TEST_F(ConsentTest, FirstStartShowsTheDialogUntilAcceptedAndSkipsThePlatformScreen) {
  make();
  start();
  // Thirty seconds is longer than the platform step's 20 s limit, which shows that this limit does
  // not cover the dialog.
  run(30.0);  // a modal dialog: no time-out
  EXPECT_EQ(dialog_shows, 1);
  EXPECT_EQ(callbacks, 0);
  // The version is already on disk while the dialog is still unanswered, so its presence says
  // nothing about consent.
  EXPECT_EQ(on_disk().value("consver", ""), "5.6.1");
  accept_dialog();
  // No frame has run since the click, so the write has to happen inside the click handler and
  // can't wait for a later save.
  EXPECT_EQ(on_disk().value("cons", 0), 1);  // flushed at once
  run(1.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(platform.first_layer_shows(), 0);  // no consent to collect for the region
  EXPECT_FALSE(on_disk().contains("conscmp"));
  EXPECT_TRUE(UserConsentManager::Instance().GdprConsent());
  EXPECT_FALSE(UserConsentManager::Instance().NeedShowCmpButton());
  // Extra time in which a late time-out could call back a second time; the dialog's controller
  // must also be gone by then.
  run(5.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(world.find_objects_of_type<GDPRWindowController>(true).empty());
}

TEST_F(ConsentTest, WhenThePlatformAsksItsScreenIsShownAndTheAnswerStored) {
  platform.settings().should_collect_consent = true;
  make();
  start();
  run(0.1);
  accept_dialog();
  run(2.0);
  EXPECT_EQ(platform.first_layer_shows(), 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(on_disk().value("conscmp", 0), 1);
  auto& m = UserConsentManager::Instance();
  EXPECT_EQ(m.Context().CmpConsents.size(), 2u);
  EXPECT_TRUE(m.NeedShowCmpButton());
}

TEST_F(ConsentTest, SecondStartSkipsTheDialog) {
  disk->set_int("cons", 1);
  // An older version next to a stored consent does not bring the dialog back; the run just
  // overwrites it with the current one.
  disk->set_string("consver", "5.0.0");
  make();
  eng::LogCapture log;
  start();
  run(2.0);
  EXPECT_EQ(dialog_shows, 0);
  EXPECT_TRUE(log.contains("Found GDPR consent, skip the step."));
  EXPECT_TRUE(log.contains("AttStep is skipped!"));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(on_disk().value("consver", ""), "5.6.1");
}

TEST_F(ConsentTest, PlatformFailuresEndTheFlowOnce) {
  struct Case {
    const char* name;
    eng::CmpStandInMode mode;
    bool online;
    const char* ruleset;
    // Bounds in seconds from the start of the flow. A silent platform is given 5 s offline and 20
    // s online, while a reported error ends the step as soon as it arrives, near 0.5 s.
    double ends_after_min, ends_after_max;
    const char* log_line;
  };
  const Case cases[] = {
      {"offline, silent platform", eng::CmpStandInMode::silent, false, "r", 5.0, 5.3,
       "CMP step skipped because of timeout."},
      {"online, silent platform", eng::CmpStandInMode::silent, true, "r", 19.9, 20.3, "CMP step skipped because of timeout."},
      {"initialisation error", eng::CmpStandInMode::init_error, true, "r", 0.4, 0.7, "skipped because of initialization error"},
      {"missing ruleset", eng::CmpStandInMode::ready, true, "", 19.9, 20.3, "Ruleset id is missing"},
  };
  // With consent stored the dialog step is skipped, so the measured time belongs to the platform
  // step.
  disk->set_int("cons", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.settings().mode = c.mode;
    online = c.online;
    callbacks = 0;
    eng::LogCapture log;
    // A new platform for each case, so that initialisation state from one case can't shorten the
    // next. It is a local object, hence the return to `platform` at the end of the loop body.
    eng::StandInConsentPlatform fresh(platform.settings());
    eng::install_consent_platform(&fresh);
    make(settings_json(c.ruleset));
    start();
    const double t0 = world.time().unscaled_time;
    double ended = -1;
    // Steps single frames for at most 30 s and stops at the first callback, so the end is known to
    // within a frame. If none comes, `ended` stays -1 and fails the lower bound.
    for (int i = 0; i < 60 * 30 && ended < 0; ++i) {
      world.step(1.0 / 60.0);
      if (callbacks) ended = world.time().unscaled_time - t0;
    }
    // Runs past the longest limit. After an error at 0.5 s a forgotten 20 s time-out would fire in
    // this stretch and raise the count to 2.
    run(25.0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_GE(ended, c.ends_after_min);
    EXPECT_LE(ended, c.ends_after_max);
    EXPECT_TRUE(log.contains(c.log_line));
    eng::install_consent_platform(&platform);
  }
}

TEST_F(ConsentTest, ASilentPlatformScreenTimesOut) {
  disk->set_int("cons", 1);
  platform.settings().should_collect_consent = true;
  platform.settings().first_layer_answer_after = -1;
  make();
  start();
  // The screen gets far longer than initialisation: the flow still waits at 60 s and has given up
  // by 130 s. Giving up stores no answer, so `conscmp` stays absent.
  run(60.0);
  EXPECT_EQ(callbacks, 0);
  run(70.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(on_disk().contains("conscmp"));
}

// The screen stays up after the flow stopped waiting for it; a press on it then still counts.
TEST_F(ConsentTest, AnAnswerGivenAfterTheWaitWasGivenUpIsKept) {
  // Keeps the response function instead of calling it, which lets the test answer long after the
  // flow has moved on.
  struct HeldScreen : eng::FirstLayerView {
    void show(const std::vector<eng::CmpConsent>& offered, eng::ConsentPlatform::ResponseFn fn) override {
      consents = offered;
      answer = std::move(fn);
    }
    std::vector<eng::CmpConsent> consents;
    eng::ConsentPlatform::ResponseFn answer;
  } screen;
  platform.set_view(&screen);
  disk->set_int("cons", 1);
  platform.settings().should_collect_consent = true;
  make();
  start();
  run(130.0);
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(screen.answer);
  EXPECT_FALSE(on_disk().contains("conscmp"));
  // The late answer is stored and reaches the context, but the flow has already ended and must not
  // call back again.
  screen.answer(screen.consents);
  screen.answer(screen.consents);  // a second press changes nothing
  // `screen` is a local and the platform outlives it, so the view is withdrawn before the test
  // returns.
  platform.set_view(nullptr);
  EXPECT_EQ(on_disk().value("conscmp", 0), 1);
  EXPECT_EQ(UserConsentManager::Instance().Context().CmpConsents.size(), 2u);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ConsentTest, ConfigurationErrorsCallBackAtOnce) {
  eng::LogCapture log;
  // With no manager set, `StartFlowSafe` further down has to build one from the content folder,
  // which is the path under test.
  UserConsentManager::SetInstance(nullptr);
  EXPECT_THROW(UserConsentManager(std::nullopt, {}), std::runtime_error);
  eng::Json no_cmp = settings_json();
  no_cmp["steps"] = {"GdprStep"};
  try {
    UserConsentManager m(UserConsentSettings::FromJson(no_cmp), {});
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[Zarn User Consent Manager] Can't find GDPR or CMP step in User Consent Settings! They are necessary!");
  }
  // The splash's entry with a broken content folder.
  eng::paths::set_content_dir(dir / "no-such-content");
  // The safe entry logs the problem and still calls back, within the call itself, so the caller
  // waiting for the flow is not left hanging.
  start();
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(log.contains("Can't find User Consent Settings under Resources folder!"));
  // The content folder is process-wide; left as it was, later tests in this process would look in
  // the missing folder.
  eng::paths::set_content_dir(RAILHAUL_SOURCE_DIR "/data");
}

TEST_F(ConsentTest, TheCmpButtonNeedsConsentsFromThisRun) {
  disk->set_int("cons", 1);
  // An answer stored by an earlier run is not enough for the button. With the platform's consents
  // cleared this run collects none, so the button stays hidden.
  disk->set_int("conscmp", 1);
  platform.settings().consents.clear();
  make();
  start();
  run(2.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(UserConsentManager::Instance().NeedShowCmpButton());
}

TEST_F(ConsentTest, SettingsScreenOneAtATime) {
  disk->set_int("cons", 1);
  // The flow itself shows no screen, since the platform does not ask for one. The single show
  // counted below therefore comes from the settings button, and the 1 s delay keeps it open for
  // the second press.
  platform.settings().first_layer_answer_after = 1.0;
  make();
  start();
  run(2.0);
  eng::LogCapture log;
  auto& m = UserConsentManager::Instance();
  m.ShowCmpFromSettings();
  m.ShowCmpFromSettings();
  EXPECT_TRUE(log.contains("Another instance of settings is showing, or preparing to show!"));
  EXPECT_EQ(platform.first_layer_shows(), 1);
  // Past the 1 s answer: the showing flag has to be cleared, and the answer is stored as it would
  // be in the flow.
  run(1.5);
  EXPECT_FALSE(SettingsCmpStep::showing());
  EXPECT_EQ(on_disk().value("conscmp", 0), 1);
}

TEST_F(ConsentTest, TheStandInDialogAcceptsWhenAllowed) {
  GDPRWindowController::MakeView = nullptr;
  eng::Json s = settings_json();
  s["dialogStandInAccepts"] = true;
  make(s);
  start();
  run(2.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(on_disk().value("cons", 0), 1);
}

TEST_F(ConsentTest, FixerAndDispatcher) {
  auto* go = world.create_object("GDPRWindow");
  auto* c = go->add_component<GDPRWindowController>();
  go->add_component<GDPRWindowFixer>();
  GDPRWindowController::Model m;
  m.m_AcceptButtonText = "Принять";
  m.m_TermsText = "Условия\nиспользования";
  // "\r\n" has to become one space, not two. Capitals are applied to the button text alone,
  // Cyrillic letters included.
  m.m_PrivacyText = "Privacy\r\npolicy";
  c->Init(m, {}, {}, {});
  run(0.05);
  EXPECT_EQ(c->model().m_AcceptButtonText, "ПРИНЯТЬ");
  EXPECT_EQ(c->model().m_TermsText, "Условия использования");
  EXPECT_EQ(c->model().m_PrivacyText, "Privacy policy");

  std::string opened;
  GDPRWindowController::OpenUrl = nullptr;
  eng::LogCapture log;
  GDPRWindowController::OpenLink("file:///etc/passwd");
  EXPECT_TRUE(log.contains("link refused"));

  int calls = 0;
  bool value = false;
  auto* d = world.create_object("Dispatcher")->add_component<SettingsCMPMainThreadCallbackDispatcher>();
  // The dispatcher holds the callback until `SetReady` is called, then delivers the value from a
  // world step, once, and removes itself. The 0.1 s run covers six frames, enough to expose a
  // repeated call.
  d->callback = [&](bool v) {
    ++calls;
    value = v;
  };
  run(0.05);
  EXPECT_EQ(calls, 0);
  d->SetReady(true);
  run(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(value);
  EXPECT_TRUE(world.find_objects_of_type<SettingsCMPMainThreadCallbackDispatcher>(true).empty());
}

}  // namespace
}  // namespace rh::test
