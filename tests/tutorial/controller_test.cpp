// The tutorial's slide sequence in a small fixture scene: what is due, what a request shows,
// how a slide completes (once), what is stored and reported, and the end of the tutorial.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "engine/ui/selectable.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Tutorial/TutorialArrow.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialEvent.h"
#include "game/Tutorial/TutorialSlide.h"
#include "game/Tutorial/TutorialTrigger.h"

namespace {

// Drives a tutorial controller through a hand-built world with stepped frames, and checks what
// lands in prefs, in recorded analytics and on the game's time scale. The fixture makes hidden
// slide panels and adds them to the controller's list, a test sets their fields, and the next
// frames let the controller show the one that is due. A click goes through the listener the shown
// slide put on its button, so the slide must be up before it can be completed. Progress passes
// from slide to slide through the stored "tutorial_slide" number. The last test needs no world and
// checks a pure function on angles.
constexpr double kFrame = 1.0 / 60.0;

// The prefs and the recorder are declared before the world, so they are destroyed after it.
// TearDown has by then replaced both installed pointers with null, which means no later test can
// reach this fixture's objects through them.
struct TutorialFixture : ::testing::Test {
  eng::Prefs prefs;
  eng::AnalyticsRecorder analytics;
  eng::World world;
  rh::TutorialController* controller = nullptr;

  void SetUp() override {
    eng::install_prefs(&prefs);
    eng::install_analytics(&analytics);
    // An empty scene is enough: the end slide opens "Splash" by name, and the name has to be
    // registered for the world to make it active.
    world.register_scene("Splash", [](eng::Scene&) {});
    controller = world.create_object("Tutorial")->add_component<rh::TutorialController>();
  }
  void TearDown() override {
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
  }

  // A hidden slide panel with one button that completes it.
  rh::TutorialSlide* slide(int id, const std::string& name = "") {
    // Two slides may share an id but want different object names, hence the optional name. The
    // button's name is built from the panel's name, so slide(1, "A") gets "A_Ok".
    eng::GameObject* panel = world.create_object(name.empty() ? "Slide_" + std::to_string(id) : name);
    // Hidden before the slide component goes on, so that a panel found active later was shown by
    // the controller.
    panel->set_active(false);
    auto* s = panel->add_component<rh::TutorialSlide>();
    s->slide_id = id;
    // The button is an object of its own, not a child of the panel, so hiding or showing the panel
    // does not change the button's active state.
    eng::GameObject* ok = world.create_object(panel->name() + "_Ok");
    ok->add_component<eng::Button>();
    s->Event_ok_go.emplace_back(ok);
    controller->slides.emplace_back(s);
    return s;
  }
  // The test never adds the TutorialEvent itself; finding one proves that the slide attached its
  // listener. A failed ASSERT here leaves only this helper, and the calling test carries on.
  void click_ok(rh::TutorialSlide* s) {
    eng::GameObject* ok = s->Event_ok_go.front().get();
    ASSERT_NE(ok, nullptr);
    auto* e = ok->get_component<rh::TutorialEvent>();
    ASSERT_NE(e, nullptr) << "the slide listens to its button";
    eng::PointerEventData p;
    e->on_pointer_click(p);
  }
  void run(double seconds) {
    // The frame count rounds up: run(0.1) makes at least six steps of 1/60 s and run(0.05) at
    // least three.
    for (double t = 0; t < seconds; t += kFrame) world.step(kFrame);
  }
  // Each "tutorial" event is reduced to its parameters as JSON text, so comparing the list checks
  // keys, values, order and the absence of extra events in one go.
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const auto& e : analytics.named("tutorial")) out.push_back(e.params.dump());
    return out;
  }
};

TEST_F(TutorialFixture, TheStoredSlidePlusOneIsDueAndShownWithItsExactEvent) {
  prefs.set_int("tutorial_slide", 5);
  rh::TutorialSlide* five = slide(5);
  rh::TutorialSlide* six = slide(6);
  run(0.1);
  EXPECT_EQ(controller->current_slide_id, 6);
  EXPECT_FALSE(five->game_object().active_self());
  EXPECT_TRUE(six->game_object().active_self());
  EXPECT_EQ(world.time().time_scale, 0.0f) << "a slide stops the game";
  // The reported step is the slide id plus one, so slide 6 reports 7, while the prefs store the
  // plain id 6 on completion.
  EXPECT_EQ(steps(), std::vector<std::string>{R"({"step_start":7})"});
  EXPECT_GE(analytics.flush_count, 1);

  click_ok(six);
  run(0.1);
  EXPECT_FALSE(six->game_object().active_self());
  EXPECT_EQ(prefs.get_int("tutorial_slide"), 6);
  // There is no slide 7 in the list, so nothing stops the game again after slide 6 closes.
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_EQ(steps(), (std::vector<std::string>{R"({"step_start":7})", R"({"step_finish":7})"}));
}

TEST_F(TutorialFixture, RequestsOutOfTurnAndSlidesAlreadyShown) {
  prefs.set_int("tutorial_slide", 5);
  rh::TutorialSlide* six = slide(6);
  rh::TutorialSlide* seven = slide(7);
  rh::TutorialSlide* tow = slide(-2);
  run(0.1);
  // With 5 stored, 6 is due and already up, so this request is ahead of its turn and is dropped,
  // not kept for later.
  controller->SlideShow(7);
  controller->SlideShow(6);  // shown already: nothing more
  run(0.1);
  EXPECT_FALSE(seven->game_object().active_self()) << "7 is not due";
  controller->SlideShow(-2);
  run(0.1);
  EXPECT_TRUE(tow->game_object().active_self()) << "negative ids at any time";

  click_ok(tow);
  run(0.1);
  EXPECT_EQ(prefs.get_int("tutorial_slide"), 5) << "a negative slide stores nothing";
  EXPECT_TRUE(six->game_object().active_self()) << "the due slide is still there";
  EXPECT_EQ(world.time().time_scale, 0.0f) << "and still holds the game";
  int starts_of_six = 0;
  // The comparison yields 0 or 1, so the sum counts exact matches; the events of slide -2 do not
  // enter it.
  for (const std::string& s : steps()) starts_of_six += s == R"({"step_start":7})";
  EXPECT_EQ(starts_of_six, 1) << "re-asking for the shown due slide shows it once";
  EXPECT_EQ(six->Event_ok_go.front()->get_components<rh::TutorialEvent>().size(), 1u) << "one listener";
}

TEST_F(TutorialFixture, ASlideCompletesOnceAndClosesEverySlideOfItsId) {
  rh::TutorialSlide* a = slide(1, "A");
  rh::TutorialSlide* b = slide(1, "B");
  run(0.1);
  ASSERT_TRUE(a->game_object().active_self());
  ASSERT_TRUE(b->game_object().active_self()) << "two slides of one id show together";
  // Three completions arrive before a frame runs: two on A and one through B's button. They must
  // produce a single finish event, with step 2 for id 1, and close both panels.
  a->TimeToClose(1);
  a->TimeToClose(1);  // a double click while closing
  click_ok(b);
  run(0.1);
  EXPECT_FALSE(a->game_object().active_self());
  EXPECT_FALSE(b->game_object().active_self());
  int finishes = 0;
  for (const std::string& s : steps()) finishes += s == R"({"step_finish":2})";
  EXPECT_EQ(finishes, 1);
}

// Each row gives a slide its target and reports one value to it. A value equal to the target
// completes the slide; one above it, 3.5 against 3, does so in the float form only when isMore is
// set.
TEST_F(TutorialFixture, ValueCompletion) {
  struct Case {
    float target;
    bool more;
    bool by_int;
    float value;
    bool completes;
  };
  const Case cases[] = {
      {3, false, true, 3, true},     // Ok(3) whatever isMore says
      {3, true, true, 3, true},
      {3, true, false, 3.5f, true},  // Ok(3.5) only with isMore
      {3, false, false, 3.5f, false},
      {3, false, false, 3.0f, true},
  };
  for (const Case& c : cases) {
    // Resetting the stored number to 0 and emptying the list makes the row's new slide 1 due
    // again, whatever the row before it stored.
    prefs.set_int("tutorial_slide", 0);
    controller->slides.clear();
    rh::TutorialSlide* s = slide(1);
    s->IntToFunc = c.target;
    s->isMore = c.more;
    // The controller is already running from the second row on, so the new slide has to be asked
    // for.
    controller->ShowNextSlide();
    run(0.05);
    // The cast picks the overload: Ok(int) for the first two rows, Ok(float) for the rest.
    if (c.by_int)
      s->Ok(int(c.value));
    else
      s->Ok(c.value);
    run(0.05);
    EXPECT_EQ(prefs.get_int("tutorial_slide"), c.completes ? 1 : 0) << c.target << " " << c.value << " more " << c.more;
    // A row that does not complete leaves its slide open, so the slide is removed before the next
    // row starts.
    world.destroy(&s->game_object());
    run(0.05);
  }
}

TEST_F(TutorialFixture, WithoutTimeResumeTheGameStaysStoppedUntilALaterSlideResumes) {
  rh::TutorialSlide* one = slide(1);
  rh::TutorialSlide* two = slide(2);
  // Closing slide 1 does not restart time, but slide 2 follows and has its own TimeResume, so its
  // closing sets the scale back to 1.
  one->TimeResume = false;
  run(0.1);
  click_ok(one);
  run(0.1);
  EXPECT_FALSE(one->game_object().active_self());
  EXPECT_TRUE(two->game_object().active_self());
  click_ok(two);
  run(0.1);
  EXPECT_EQ(world.time().time_scale, 1.0f);

  // Slide 2's completion stored 2, which makes 3 the due id. With no slide after it, nothing
  // resumes the game once it closes.
  controller->slides.clear();
  rh::TutorialSlide* three = slide(3);
  three->TimeResume = false;
  controller->ShowNextSlide();
  run(0.1);
  click_ok(three);
  run(0.1);
  EXPECT_EQ(world.time().time_scale, 0.0f) << "closed, and the game still stopped";
}

TEST_F(TutorialFixture, ObjectsOfARegisteredTypeCompleteTheSlideThroughItsClosing) {
  rh::TutorialSlide* s = slide(1);
  // With the button taken away, the slide can only find its completing object by the type name,
  // here the piece carrying Cargo_type.
  s->Event_ok_go.clear();
  s->TypeObject_for_event_ok = "Cargo_type";
  eng::GameObject* hidden = world.create_object("Hint");
  s->GOs_setInactive.emplace_back(hidden);
  int closed = 0;
  s->onClose.connect([&] { ++closed; });
  eng::GameObject* piece = world.create_object("Piece");
  piece->add_component<rh::Cargo_type>();
  run(0.1);
  EXPECT_FALSE(hidden->active_self());
  run(0.2);  // the search looks every 0.1 s of real time
  // The listener was put on the piece by the slide's search, so the click goes straight to the
  // piece instead of through click_ok.
  auto* e = piece->get_component<rh::TutorialEvent>();
  ASSERT_NE(e, nullptr);
  eng::PointerEventData p;
  e->on_pointer_click(p);
  run(0.1);
  EXPECT_EQ(prefs.get_int("tutorial_slide"), 1);
  EXPECT_TRUE(hidden->active_self()) << "what the slide hid comes back";
  EXPECT_EQ(closed, 1) << "onClose fires (the ads wrapper waits on it)";
}

TEST_F(TutorialFixture, DimmedButtonsComeBackAndKeptWindowsStayUsable) {
  rh::TutorialSlide* s = slide(1);
  s->DisableAllButtons = true;
  auto* other = world.create_object("Store")->add_component<eng::Button>();
  eng::GameObject* service = world.create_object("SponsoredBreak_Close");
  auto* kept = service->add_component<eng::Button>();
  // This button lives outside the scene that holds the slide and must stay usable, while the
  // ordinary scene button "Store" is locked.
  world.dont_destroy_on_load(service);
  run(0.1);
  EXPECT_FALSE(other->interactable());
  EXPECT_TRUE(kept->interactable());
  // The slide's own button is exempt from DisableAllButtons; locked, it could not close the slide.
  EXPECT_TRUE(s->Event_ok_go.front()->get_component<eng::Button>()->interactable());
  click_ok(s);
  run(0.1);
  EXPECT_TRUE(other->interactable());
}

TEST_F(TutorialFixture, StopTrainWithoutALocomotiveShowsAtOnce) {
  rh::TutorialSlide* s = slide(1);
  // The fixture has no train to bring to a halt, so the slide must not wait for one.
  s->StopTrain = true;
  run(0.1);
  EXPECT_TRUE(s->game_object().active_self());
}

TEST_F(TutorialFixture, TheEndSlideStoresDoneSavesAndOpensTheSplashDirectly) {
  prefs.set_int("tutorial_slide", 34);
  rh::TutorialSlide* end = slide(35);
  end->EndTutorial = true;
  run(0.1);
  click_ok(end);
  run(0.1);
  // The scene has changed by now, so the checks read the prefs and the world and leave the slide
  // pointer alone.
  EXPECT_EQ(prefs.get_int("tutorial_done"), 1);
  EXPECT_EQ(world.active_scene_name(), "Splash");
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(TutorialFixture, FinishedTutorialShowsNothing) {
  // No slide number is stored, so slide 1 would be due; the done flag alone keeps it hidden and
  // the analytics empty.
  prefs.set_int("tutorial_done", 1);
  rh::TutorialSlide* s = slide(1);
  run(0.1);
  controller->SlideShow(-1);
  EXPECT_FALSE(s->game_object().active_self());
  EXPECT_TRUE(steps().empty());
}

TEST_F(TutorialFixture, TheAdsWrapperHearsTheFirstSlideCloseOnce) {
  rh::TutorialSlide* first = slide(1);
  run(0.05);
  int heard = 0;
  auto& seam = rh::AppLovinBase::Tutorial();
  ASSERT_TRUE(seam.exists && seam.exists());
  eng::Connection c = seam.subscribe_first_slide_close([&] { ++heard; });
  click_ok(first);
  run(0.1);
  // Closing the same slide a second time must not reach the subscriber again.
  first->TimeToClose(1);
  run(0.1);
  EXPECT_EQ(heard, 1);
}

TEST_F(TutorialFixture, TrackTriggerArmedByItsSlideFiresOnceAndGoes) {
  rh::TutorialSlide* s = slide(1);
  // Being due is not enough for this slide: it arms the trigger whose id equals its own trigger
  // text, and shows when that trigger is entered.
  s->ShowByEvent = true;
  s->trigger = "tutorial_station";
  s->frictionTrain = 0.3f;
  auto* armed = world.create_object("tutorial_station")->add_component<rh::TutorialTrigger>();
  armed->id = "tutorial_station";
  auto* other = world.create_object("tutorial_sand")->add_component<rh::TutorialTrigger>();
  other->id = "tutorial_sand";
  run(0.1);
  EXPECT_FALSE(s->game_object().active_self()) << "waits for the train";
  EXPECT_TRUE(armed->active);
  EXPECT_FLOAT_EQ(armed->frictionTrain, 0.3f) << "the slide's slippery rails go with its trigger";
  EXPECT_FALSE(other->active);
  controller->ShowNextSlide();  // asked again: still one listener
  other->entered(true, nullptr);  // unarmed: ignored
  // Handles are taken before the entry because the fired trigger's object is destroyed, after
  // which the raw pointer may not be used.
  eng::Handle<eng::GameObject> other_h(&other->game_object()), armed_h(&armed->game_object());
  armed->entered(true, nullptr);
  run(0.1);
  EXPECT_TRUE(s->game_object().active_self());
  EXPECT_FALSE(armed_h.get()) << "a fired trigger goes";
  EXPECT_TRUE(other_h.get());
  int starts = 0;
  for (const std::string& st : steps()) starts += st == R"({"step_start":2})";
  EXPECT_EQ(starts, 1);
}

TEST(TutorialArrow, PicturesForTheNearestDirection) {
  const std::vector<rh::ArrowSprite> sprites{{0, "r"}, {90, "u"}, {180, "l"}, {270, "d"}};
  struct Case {
    float angle;
    int index;
  };
  // Distance is measured round the circle: 350 is 10 from 0 but 80 from 270, so it gives index 0.
  // At 45 the pictures for 0 and 90 are equally near and the earlier one wins.
  for (Case c : {Case{0, 0}, Case{90, 1}, Case{180, 2}, Case{270, 3}, Case{260, 3}, Case{45, 0}, Case{350, 0}})
    EXPECT_EQ(rh::TutorialArrow::nearest(sprites, c.angle), c.index) << c.angle;
  // With no pictures there is no valid index, so callers must be ready for -1 before indexing.
  EXPECT_EQ(rh::TutorialArrow::nearest({}, 10), -1);
}

}  // namespace
