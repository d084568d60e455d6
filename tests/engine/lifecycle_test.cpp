/*
 * Drives a world by hand, one step per frame, and checks when components are called, when objects
 * come and go, and how scenes replace or join each other. A probe component writes its calls as
 * strings into a journal owned by the test, so the order of the strings is the order of the calls.
 * Destruction is a request that a later step carries out, which is why the tests ask, step and
 * then look. Handles show whether an object still exists without touching it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::World;

// Shorter than the 0.02 s physics step, so some frames run no fixed_update at all.
constexpr double kFrame = 1.0 / 60.0;

// Writes every call it gets into a shared journal.
struct Probe : Component {
  // The tag tells apart probes that share a journal, giving entries such as child:destroy.
  explicit Probe(std::vector<std::string>* journal, std::string tag = "p") : journal_(journal), tag_(std::move(tag)) {}
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void fixed_update() override { ++fixed; }
  // Just the first update is written down, so the journal stays short over many frames while the
  // counter goes on.
  void update() override {
    ++updates;
    if (updates == 1) note("update");
  }
  void late_update() override {
    // A late_update that came ahead of the first update would find the count at 0 and write
    // nothing, so this entry also proves the order within the frame.
    if (updates == 1 && !late_noted) {
      late_noted = true;
      note("late");
    }
  }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void note(const char* what) { journal_->push_back(tag_ + ":" + what); }

  // Not owned, and written to as late as on_destroy, so it must stay valid until the component is
  // gone.
  std::vector<std::string>* journal_;
  std::string tag_;
  int fixed = 0;
  int updates = 0;
  bool late_noted = false;
};

TEST(Lifecycle, CallsComeInTheDocumentedOrder) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  GameObject* o = world.create_object("thing");
  auto* p = o->add_component<Probe>(&j);
  // Waking and enabling happen inside add_component, before any step; start waits for the first
  // frame.
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
  world.step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:late"}));
  world.destroy(o);
  EXPECT_EQ(j.size(), 5u) << "destroy is deferred to the end of the frame";
  world.step(kFrame);
  EXPECT_EQ(j.back(), "p:destroy");
  // Disabling comes before destroying, so on_disable can still rely on a component that has not
  // had its on_destroy.
  EXPECT_EQ(j[j.size() - 2], "p:disable");
  (void)p;
}

TEST(Lifecycle, SceneBuilderAwakesAfterTheWholeSceneExists) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  bool saw_second = false;
  struct Finder : Component {
    // A local class cannot use the enclosing function's variables, so the flag is handed in by
    // pointer.
    bool* saw;
    explicit Finder(bool* s) : saw(s) {}
    void awake() override { *saw = world().find("second") != nullptr; }
  };
  world.register_scene("S", [&](eng::Scene& s) {
    // The finder is added before "second" is created. If it woke inside add_component, as it does
    // outside a scene builder, the search would return null.
    s.create_object("first")->add_component<Finder>(&saw_second);
    s.create_object("second")->add_component<Probe>(&j);
  });
  world.load_scene("S");
  world.step(kFrame);
  EXPECT_TRUE(saw_second);
  EXPECT_EQ(world.active_scene_name(), "S");
}

TEST(Lifecycle, InactiveObjectsWaitForActivation) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  GameObject* parent = world.create_object("parent");
  parent->set_active(false);
  // The child itself is active; its parent alone holds it back, and so its probe gets no call, not
  // even awake.
  GameObject* child = world.create_object("child", parent);
  auto* p = child->add_component<Probe>(&j);
  world.step(kFrame);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child->active_in_hierarchy());
  parent->set_active(true);
  // Activating the parent delivers the held-back awake and enable at once, with no step in
  // between.
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
  world.step(kFrame);
  EXPECT_EQ(p->updates, 1);
  p->set_enabled(false);
  // Disabling also reports at once rather than in the next frame.
  EXPECT_EQ(j.back(), "p:disable");
  world.step(kFrame);
  EXPECT_EQ(p->updates, 1) << "a disabled component gets no update";
}

TEST(Lifecycle, PhysicsStepsFollowGameTimeAndStopAtScaleZero) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  auto* p = world.create_object("o")->add_component<Probe>(&j);
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50.
  EXPECT_EQ(p->fixed, 50) << "one second of frames is fifty 0.02 s steps";
  world.time().time_scale = 0;
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  EXPECT_EQ(p->fixed, 50);
  // Sixty frames before the pause and sixty during it: updates follow frames, while fixed steps
  // follow game time.
  EXPECT_EQ(p->updates, 120) << "frames still run while paused";
  world.time().time_scale = 1;
  world.step(5.0);  // a long stall runs a few steps only
  // Five seconds hold 250 steps of 0.02 s; a single frame may run no more than 8 of them and must
  // not try to catch up on the rest.
  EXPECT_LE(p->fixed, 50 + 8);
}

TEST(Lifecycle, DelayedDestroyUsesGameTime) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  GameObject* o = world.create_object("o");
  o->add_component<Probe>(&j);
  eng::Handle<GameObject> h(o);
  world.destroy(o, 0.5f);
  // 20 frames are 0.33 s, short of the 0.5 s delay.
  for (int i = 0; i < 20; ++i) world.step(kFrame);
  EXPECT_TRUE(h);
  world.time().time_scale = 0;
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  EXPECT_TRUE(h) << "a paused game does not count down a delayed destroy";
  world.time().time_scale = 1;
  // Another 20 frames bring the counted time to 0.67 s, past the delay. The 60 paused frames in
  // between add nothing.
  for (int i = 0; i < 20; ++i) world.step(kFrame);
  EXPECT_FALSE(h);
  EXPECT_EQ(j.back(), "p:destroy");
}

TEST(Lifecycle, DestroyingAParentTakesItsChildrenAndEmptiesHandles) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  GameObject* parent = world.create_object("parent");
  GameObject* child = world.create_object("child", parent);
  auto* cp = child->add_component<Probe>(&j, "child");
  // A handle turns false once its target is destroyed, so it can be tested where a plain pointer
  // would dangle.
  eng::Handle<GameObject> hp(parent), hc(child);
  eng::Handle<Probe> hprobe(cp);
  world.destroy(parent);
  world.destroy(child);  // destroying twice in one frame is harmless
  // Both requests are pending at this point, and the child stays alive until the step.
  EXPECT_TRUE(hc);
  world.step(kFrame);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hprobe);
  EXPECT_EQ(world.object_count(), 0u);
  // The child is reached twice, through its parent and by its own request, yet on_destroy must run
  // once.
  EXPECT_EQ(std::count(j.begin(), j.end(), "child:destroy"), 1);
}

TEST(Lifecycle, KeptObjectsSurviveASceneLoad) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  world.register_scene("A", [&](eng::Scene& s) { s.create_object("in_a")->add_component<Probe>(&j, "a"); });
  world.register_scene("B", [&](eng::Scene& s) { s.create_object("in_b"); });
  world.load_scene("A");
  world.step(kFrame);
  GameObject* keeper = world.create_object("keeper");
  world.create_object("child_of_keeper", keeper);
  // Only the parent is marked; its child is kept because it hangs below it.
  world.dont_destroy_on_load(keeper);
  eng::Handle<GameObject> hk(keeper);
  world.load_scene("B");
  world.step(kFrame);
  EXPECT_EQ(world.active_scene_name(), "B");
  EXPECT_TRUE(hk);
  EXPECT_NE(keeper->find("child_of_keeper"), nullptr);
  EXPECT_EQ(world.find("in_a"), nullptr);
  EXPECT_NE(world.find("in_b"), nullptr);
  // The probe of the replaced scene gets its on_destroy as part of the change.
  EXPECT_EQ(j.back(), "a:destroy");
}

// Destroys itself (its object, or only itself) as soon as it wakes, as a duplicate does.
struct SelfDestroyer : Component {
  explicit SelfDestroyer(bool whole_object) : whole_object_(whole_object) {}
  // The request is made while the component is still inside its own awake, so it has to be carried
  // out later; freeing the object here would pull it from under the running call.
  void awake() override {
    if (whole_object_) world().destroy(&game_object());
    else world().destroy(this);
  }
  bool whole_object_;
};

TEST(Lifecycle, DestroyAskedForByASceneThatIsReplacedInTheSameFrame) {
  // Two scene changes in one frame: the first scene's duplicate asks for its own destruction
  // while it wakes, then the second load takes the whole first scene away before that destroy
  // has run. The destroy must not reach the freed object on the next frame.
  for (bool whole_object : {true, false}) {
    SCOPED_TRACE(whole_object ? "object" : "component");
    World world;
    world.register_scene("A", [&](eng::Scene& s) { s.create_object("dup")->add_component<SelfDestroyer>(whole_object); });
    world.register_scene("B", [&](eng::Scene& s) { s.create_object("in_b"); });
    world.load_scene("A");
    world.load_scene("B");
    world.step(kFrame);
    ASSERT_EQ(world.active_scene_name(), "B");
    // Further frames give a destroy left over from the first scene the chance to run, which is
    // where it would do harm.
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    EXPECT_EQ(world.find("dup"), nullptr);
    EXPECT_NE(world.find("in_b"), nullptr);
    // Memory given back and taken again must not be mistaken for the old object either.
    for (int i = 0; i < 50; ++i) world.create_object("filler")->add_component<SelfDestroyer>(true);
    // The fillers have asked for their own destruction, so after these steps only in_b may be
    // left; a mix-up with reused memory would change the count.
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    EXPECT_EQ(world.object_count(), 1u);
  }
}

TEST(Lifecycle, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  World world;
  world.register_scene("Next", [](eng::Scene& s) { s.create_object("n"); });
  // Loading is spread over 4 frames, so the 10 steps below are more than it needs, and what still
  // holds the scene back is the missing permission.
  world.set_async_load_frames(4);
  auto op = world.load_scene_async("Next");
  ASSERT_TRUE(op);
  op->allow_activation = false;
  for (int i = 0; i < 10; ++i) world.step(kFrame);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->is_done);
  EXPECT_EQ(world.find("n"), nullptr);
  op->allow_activation = true;
  // One step after permission is enough to build the scene and mark the operation done.
  world.step(kFrame);
  EXPECT_TRUE(op->is_done);
  EXPECT_NE(world.find("n"), nullptr);
  // A name that was not registered is reported by a false return.
  EXPECT_FALSE(world.load_scene("Missing"));
}

TEST(Lifecycle, AdditiveScenesAndFindByType) {
  std::vector<std::string> j;  // outlives the world, which still reports to it
  World world;
  world.register_scene("Main", [&](eng::Scene& s) { s.create_object("m")->add_component<Probe>(&j, "m"); });
  world.register_scene("Extra", [&](eng::Scene& s) { s.create_object("x")->add_component<Probe>(&j, "x"); });
  world.load_scene("Main");
  world.step(kFrame);
  world.load_scene_additive("Extra");
  for (int i = 0; i < 12; ++i) world.step(kFrame);
  // An additive load leaves the first scene active and its objects in place.
  EXPECT_EQ(world.active_scene_name(), "Main");
  EXPECT_EQ(world.find_objects_of_type<Probe>().size(), 2u);
  world.find("x")->set_active(false);
  EXPECT_EQ(world.find_objects_of_type<Probe>().size(), 1u);
  // The search skips inactive objects unless it is passed true, so hiding x changes the first
  // count and not this one.
  EXPECT_EQ(world.find_objects_of_type<Probe>(true).size(), 2u);
  world.unload_scene("Extra");
  world.step(kFrame);
  // Unloading takes x away even though it is inactive, and leaves the objects of the other scene.
  EXPECT_EQ(world.find_objects_of_type<Probe>(true).size(), 1u);
}

TEST(Transform, ChildFollowsParentRotationAndScale) {
  World world;
  GameObject* parent = world.create_object("p");
  parent->set_local_position({10, 0, 0});
  parent->set_local_rotation(90);
  parent->set_local_scale({2, 2, 1});
  GameObject* child = world.create_object("c", parent);
  child->set_local_position({1, 0, 0});
  eng::Vec3 p = child->position();
  // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by (10,
  // 0), giving (10, 2). Another order of these steps would give another place.
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  child->set_position({10, -4, 0});
  // The way back: (10, -4) lies (0, -4) from the parent, which turned back by 90 degrees is (-4,
  // 0), and halved by the scale is (-2, 0).
  EXPECT_NEAR(child->local_position().x, -2, 1e-5);
  EXPECT_NEAR(child->rotation(), 90, 1e-5);
  child->set_parent(nullptr);
  EXPECT_NEAR(child->position().y, -4, 1e-5) << "re-parenting keeps the world place";
  // With no parent left, the inherited scale of 2 has to become the child's own for its size in
  // the world to stay the same.
  EXPECT_NEAR(child->lossy_scale().x, 2, 1e-5);
}

}  // namespace
