/*
 * Pins down when the engine calls a component's steps, and how scenes, objects and components come
 * and go. The test components write tag:step into the shared g_calls or count their calls; a test
 * drives step_frame and compares the record with the order it expects. A frame of 0.02 s holds one
 * fixed update and a frame of 0.0 holds none, which is how a test picks the steps it wants to see.
 * Something destroyed disappears from lookups at once, but its on_disable and on_destroy wait for
 * the next frame. The fixture gives each test a new engine and an empty record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace hw;

namespace {

// One list for all recording components, so that it shows the order across objects. Tests clear it
// once the setup is done, to compare just the calls that follow.
std::vector<std::string> g_calls;

// Overrides each of the calls under test and records them all. Without a tag it writes ":start"
// and the like.
struct Probe : ComponentOf<Probe> {
    std::string tag;
    explicit Probe(std::string t = "") : tag(std::move(t)) {}
    void awake() override { g_calls.push_back(tag + ":awake"); }
    void on_enable() override { g_calls.push_back(tag + ":enable"); }
    void on_disable() override { g_calls.push_back(tag + ":disable"); }
    void start() override { g_calls.push_back(tag + ":start"); }
    void fixed_update() override { g_calls.push_back(tag + ":fixed"); }
    void update() override { g_calls.push_back(tag + ":update"); }
    void late_update() override { g_calls.push_back(tag + ":late"); }
    void on_destroy() override { g_calls.push_back(tag + ":destroy"); }
};

// Writes nothing to g_calls, so it can stand beside the recording components without changing the
// lists they are compared with.
struct Counter : ComponentOf<Counter> {
    int fixed = 0, frames = 0;
    // Data of its own, for showing that copies of a template do not share it.
    std::vector<int> values{1, 2, 3};
    void fixed_update() override { fixed++; }
    void update() override { frames++; }
};

// Steps of their own only: the scene calls nothing else, but starts each before its first step.
struct StartOnly : ComponentOf<StartOnly> {
    std::string tag;
    explicit StartOnly(std::string t = "") : tag(std::move(t)) {}
    void start() override { g_calls.push_back(tag + ":start"); }
};
struct LateOnly : ComponentOf<LateOnly> {
    std::string tag;
    explicit LateOnly(std::string t = "") : tag(std::move(t)) {}
    void start() override { g_calls.push_back(tag + ":start"); }
    void late_update() override { g_calls.push_back(tag + ":late"); }
};

// Neither steps nor start: the scene never needs to look at it.
struct Inert : ComponentOf<Inert> {};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the clear: taking down the scene of the previous test can itself make its
        // probes record calls.
        Engine::reset();
        g_calls.clear();
    }
    Scene& scene() { return engine().scene(); }
};

}  // namespace

TEST_F(CoreTest, LifecycleOrderInOneFrame) {
    GameObject* a = scene().create("a");
    a->add_component<Probe>("a");
    // Exactly one physics step long, so fixed appears once in the list.
    engine().step_frame(0.02);
    std::vector<std::string> expected{"a:awake", "a:enable", "a:start",
                                      "a:fixed", "a:update", "a:late"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    scene().destroy(a);
    EXPECT_EQ(scene().find("a"), nullptr) << "a destroyed object is no longer found";
    // A frame of no time still carries out the removals, and the destroyed object gets no update
    // in it.
    engine().step_frame(0.0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(CoreTest, InactiveObjectsGetNoStepsAndLateActivationStartsFirst) {
    GameObject* parent = scene().create("parent");
    GameObject* child = scene().create("child", parent);
    // The child's own flag stays on; a parent that is off is enough to keep the child's component
    // from waking.
    parent->set_active(false);
    child->add_component<Probe>("c");
    engine().step_frame(0.02);
    EXPECT_TRUE(g_calls.empty()) << "an inactive object's component does not even awake";
    parent->set_active(true);
    // Activation wakes and enables at once, without a frame; start waits for the next frame and
    // comes before its first step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:awake", "c:enable"}));
    engine().step_frame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:fixed",
                                                 "c:update", "c:late"}));
    g_calls.clear();
    child->set_active(false);
    engine().step_frame(0.02);
    // Being switched off calls for nothing but on_disable, and the frame after it brings no steps.
    EXPECT_EQ(g_calls, std::vector<std::string>{"c:disable"});
}

TEST_F(CoreTest, StepsRunInCreationOrder) {
    for (std::string t : {"x", "y", "z"}) scene().create(t)->add_component<Probe>(t);
    // Uses up the start calls, so the next frame shows the repeating steps alone.
    engine().step_frame(0.0);
    g_calls.clear();
    engine().step_frame(0.0);
    // All the updates run before the first late update, across objects: the frame goes step by
    // step and not object by object.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x:update", "y:update", "z:update", "x:late",
                                                 "y:late", "z:late"}));
}

TEST_F(CoreTest, EachStepCallsOnlyTheComponentsThatHaveIt) {
    GameObject* a = scene().create("a");
    a->add_component<StartOnly>("s");
    a->add_component<LateOnly>("l");
    a->add_component<Probe>("p");
    // The untagged components added here stay on the object and take part in the frames below,
    // where they appear as ":start" and ":late".
    EXPECT_EQ(a->add_component<StartOnly>()->steps(), Component::kStart);
    EXPECT_EQ(a->add_component<LateOnly>()->steps(), Component::kLateUpdate | Component::kStart);
    // steps() is a set of bits, one for each step that the type overrides, so a type without steps
    // gives 0.
    EXPECT_EQ(a->add_component<Inert>()->steps(), 0u);
    g_calls.clear();
    engine().step_frame(0.02);
    // The first pass goes through the components in creation order and starts each one as it gets
    // there. That is why p has already had its fixed update when the two untagged ones, created
    // after it, are started.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"s:start", "l:start", "p:start", "p:fixed", ":start",
                                        ":start", "p:update", "l:late", "p:late", ":late"}));
    // Switched off and on again, and a newcomer: still only their own steps, in creation order.
    a->get_component<LateOnly>()->set_enabled(false);
    engine().step_frame(0.02);
    a->get_component<LateOnly>()->set_enabled(true);
    a->add_component<LateOnly>("n");
    g_calls.clear();
    engine().step_frame(0.02);
    // The component l was started in the first frame, so it is not started again, and it returns
    // to its old place ahead of p. The newcomer n is started during the fixed pass although it has
    // no fixed update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:fixed", "n:start", "p:update", "l:late",
                                                 "p:late", ":late", "n:late"}));
}

// A removal walks only the step lists and type lists that hold what goes; each kind of
// component leaves the right ones: started or not, with steps dropped or kept.
TEST_F(CoreTest, RemovedComponentsLeaveEveryListThatHeldThem) {
    GameObject* keep = scene().create("keep");
    keep->add_component<Probe>("p");
    Counter* counter = keep->add_component<Counter>();
    GameObject* go = scene().create("go");
    go->add_component<LateOnly>("l");
    go->add_component<Counter>();
    engine().step_frame(0.02);  // started: the late-only one left the fixed and frame lists
    GameObject* fresh = scene().create("fresh");
    fresh->add_component<StartOnly>("never");  // in every list, not started
    scene().destroy(go);
    scene().destroy(fresh);
    // Takes one component off an object that lives on; the Counter beside it must keep its steps.
    scene().destroy(keep->get_component<Probe>());
    g_calls.clear();
    engine().step_frame(0.02);
    // LateOnly and StartOnly do not record their removal, so silence is right for them. It also
    // shows that the component tagged "never" was removed without being started.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:disable", "p:destroy"}));
    EXPECT_EQ(scene().find_components<Counter>(), (std::vector<Counter*>{counter}));
    EXPECT_TRUE(scene().find_components<Probe>().empty());
    EXPECT_TRUE(scene().find_components<LateOnly>().empty());
    g_calls.clear();
    engine().step_frame(0.02);
    EXPECT_TRUE(g_calls.empty());
    // One frame before the removals and two after them: a removal must not make the survivor miss
    // a step or get one twice.
    EXPECT_EQ(counter->fixed, 3);
    EXPECT_EQ(counter->frames, 3);
    EXPECT_EQ(scene().component_count(), 1u);
}

TEST_F(CoreTest, DestroyIsDeferredAndTakesChildren) {
    GameObject* root = scene().create("root");
    GameObject* kid = scene().create("kid", root);
    kid->add_component<Probe>("kid");
    engine().step_frame(0.0);
    g_calls.clear();
    scene().destroy(root);
    // The mark reaches the children at once, though only the root was named. The pointer can still
    // be read, because the removal itself waits for the next frame.
    EXPECT_TRUE(kid->destroyed());
    EXPECT_EQ(scene().find_anywhere("kid"), nullptr);
    engine().step_frame(0.0);
    // There is no update in between: a marked object gets no more steps, even in the frame that
    // removes it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kid:disable", "kid:destroy"}));
    EXPECT_EQ(scene().component_count(), 0u);
}

// Removals spread over frames, of roots and of children, before and after the scene's list
// closes its gaps (once they are half of it), leave the survivors in creation order, and later
// additions come after them.
TEST_F(CoreTest, SurvivorsKeepCreationOrderThroughManyRemovals) {
    std::vector<GameObject*> roots, kids;
    // Makes 24 components in the order root, kid, root, kid. Destroying a root therefore takes two
    // away, and destroying a kid takes one.
    for (int i = 0; i < 12; i++) {
        roots.push_back(scene().create("r" + std::to_string(i)));
        roots.back()->add_component<Counter>();
        kids.push_back(scene().create("kid", roots.back()));
        kids.back()->add_component<Counter>();
    }
    engine().step_frame(0.02);
    const std::vector<std::vector<GameObject*>> rounds{
        {roots[2], roots[5], roots[8], roots[11]},  // 8 of 24 gone
        {kids[1], kids[4], kids[7], kids[10]},      // 12 of 24
        {kids[0]},                                  // 13 of 24: the gaps close
        {roots[3]},                                 // a gap in the closed list
    };
    Counter* late = nullptr;
    for (const auto& round : rounds) {
        for (GameObject* o : round) scene().destroy(o);
        engine().step_frame(0.02);
        // Created after the first round, so it has to stay behind all the older survivors while
        // the list is closed up in later rounds.
        if (!late) late = scene().create("late")->add_component<Counter>();
    }
    std::vector<Counter*> kept;
    // The roots left after 2, 3, 5, 8 and 11 are gone. Of their kids, 0, 1, 4, 7 and 10 are gone
    // too, which leaves those of 6 and 9: the multiples of 3 other than 0.
    for (int i : {0, 1, 4, 6, 7, 9, 10}) {
        kept.push_back(roots[i]->get_component<Counter>());
        if (i % 3 == 0 && i != 0) kept.push_back(kids[i]->get_component<Counter>());
    }
    kept.push_back(late);
    EXPECT_EQ(scene().find_components<Counter>(), kept);
    EXPECT_EQ(scene().component_count(), kept.size());
    // Seven of the first roots and the late one.
    EXPECT_EQ(scene().roots().size(), 8u);
    engine().step_frame(0.02);
    // One frame before the rounds, four during them and one after. The late one misses the first
    // two of these six.
    EXPECT_EQ(kept.front()->frames, 6);
    EXPECT_EQ(late->frames, 4);
}

// Components by type follow every addition and removal, asked before and after each.
TEST_F(CoreTest, FindComponentsFollowsAddedAndRemovedComponents) {
    GameObject* a = scene().create("a");
    Probe* first = a->add_component<Probe>("first");
    EXPECT_EQ(scene().find_components<Probe>(), (std::vector<Probe*>{first}));
    EXPECT_EQ(scene().find_component<Counter>(), nullptr);
    Counter* counter = scene().create("b")->add_component<Counter>();
    Probe* second = scene().create("c")->add_component<Probe>("second");
    EXPECT_EQ(scene().find_components<Probe>(), (std::vector<Probe*>{first, second}));
    EXPECT_EQ(scene().find_component<Counter>(), counter);
    // The base type matches every component, here two Probes and a Counter.
    EXPECT_EQ(scene().find_components<Component>().size(), 3u);
    scene().destroy(a);
    // Asked before the frame that removes the component: one marked as destroyed must already be
    // left out, and the frame must not change the answer.
    EXPECT_EQ(scene().find_components<Probe>(), (std::vector<Probe*>{second}));
    engine().step_frame(0.0);
    EXPECT_EQ(scene().find_components<Probe>(), (std::vector<Probe*>{second}));
    Probe* third = scene().create("d")->add_component<Probe>("third");
    EXPECT_EQ(scene().find_components<Probe>(), (std::vector<Probe*>{second, third}));
}

// An object's own components by type follow additions and removals, asked before and after each
// (the answers are remembered between changes), also for a base type.
TEST_F(CoreTest, GetComponentFollowsAddedAndRemovedComponents) {
    GameObject* a = scene().create("a");
    // Asking while the object is empty gives it a "none" to remember, which the additions below
    // have to overturn.
    EXPECT_EQ(a->get_component<Probe>(), nullptr);
    EXPECT_EQ(a->get_component<Component>(), nullptr);
    Counter* counter = a->add_component<Counter>();
    EXPECT_EQ(a->get_component<Probe>(), nullptr);
    // A new Counter has to refresh the answer for its base type as well as for its own.
    EXPECT_EQ(a->get_component<Component>(), counter);
    Probe* first = a->add_component<Probe>("first");
    Probe* second = a->add_component<Probe>("second");
    EXPECT_EQ(a->get_component<Probe>(), first);
    EXPECT_EQ(a->get_components<Probe>(), (std::vector<Probe*>{first, second}));
    scene().destroy(first);
    // The first Probe is marked but not yet removed, so the lookup has to step over it to the next
    // one.
    EXPECT_EQ(a->get_component<Probe>(), second);
    engine().step_frame(0.0);
    EXPECT_EQ(a->get_components<Probe>(), (std::vector<Probe*>{second}));
    scene().destroy(counter);
    EXPECT_EQ(a->get_component<Counter>(), nullptr);
    // The Counter was added before the Probes and would be the first match if the mark were
    // ignored.
    EXPECT_EQ(a->get_component<Component>(), second);
    engine().step_frame(0.0);
    EXPECT_EQ(a->get_components<Component>().size(), 1u);
    scene().destroy(a);
    // Destroying the object hides its components from its own lookup too, before any frame has
    // run.
    EXPECT_EQ(a->get_component<Probe>(), nullptr);
}

TEST_F(CoreTest, FindByNameAndPath) {
    GameObject* human = scene().create("human");
    GameObject* body = scene().create("body", human);
    GameObject* model = scene().create("newmodel", body);
    EXPECT_EQ(human->find("body/newmodel"), model);
    EXPECT_EQ(scene().find("human/body/newmodel"), model);
    EXPECT_EQ(human->find_descendant("newmodel"), model);
    // find goes down one level for each name in the path, so a grandchild needs the full path;
    // find_descendant searches deeper by name alone.
    EXPECT_EQ(human->find("newmodel"), nullptr);
    EXPECT_EQ(human->find("body/missing"), nullptr);
}

TEST_F(CoreTest, TemplateCopiesAreDeepAndIndependent) {
    // Stands outside any scene, so its components are not woken and get no steps; it serves only
    // as the model for the copies.
    GameObject prototype("pack");
    prototype.add_component<Counter>();
    GameObject* roll = prototype.add_child("roll");
    roll->set_local_position({1, 2, 3});
    roll->add_component<Probe>("roll");
    EXPECT_TRUE(g_calls.empty()) << "templates do not awake";

    GameObject* a = scene().instantiate(prototype);
    // The quaternion takes w first, so this is no rotation, and the second copy is merely moved.
    GameObject* b = scene().instantiate(prototype, {5, 0, 5}, glm::quat(1, 0, 0, 0));
    // The copies are woken inside instantiate, before any frame. The Counter on each copy records
    // nothing.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"roll:awake", "roll:enable", "roll:awake", "roll:enable"}));
    a->get_component<Counter>()->values.push_back(4);
    a->find("roll")->set_local_position({9, 9, 9});
    EXPECT_EQ(b->get_component<Counter>()->values.size(), 3u);
    EXPECT_EQ(prototype.get_component<Counter>()->values.size(), 3u);
    EXPECT_EQ(prototype.find("roll")->local_position(), glm::vec3(1, 2, 3));
    // The copy's place plus the child's offset: (5, 0, 5) + (1, 2, 3) = (6, 2, 8).
    EXPECT_EQ(b->find("roll")->position(), glm::vec3(6, 2, 8));
    EXPECT_NE(a->find("roll"), b->find("roll"));
    engine().step_frame(0.02);
    EXPECT_EQ(a->get_component<Counter>()->fixed, 1);
    EXPECT_EQ(prototype.get_component<Counter>()->fixed, 0);
}

TEST_F(CoreTest, WorldTransformsFollowParents) {
    GameObject* p = scene().create("p");
    GameObject* c = scene().create("c", p);
    c->set_local_position({0, 0, 1});
    // The parent moves after the child was placed, so the child's world position has to be worked
    // out from where the parent is now: its offset (0, 0, 1) turns into (1, 0, 0), and with (10,
    // 0, 0) that makes x 11.
    p->set_local_position({10, 0, 0});
    p->set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    glm::vec3 w = c->position();
    // A quarter turn about +y turns +z into +x.
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // Leaving the parent keeps the place in the world, so the local position takes over the value
    // 11.
    c->set_parent(nullptr);
    EXPECT_NEAR(c->position().x, 11, 1e-5);
    EXPECT_NEAR(c->local_position().x, 11, 1e-5);
    c->look_at({11, 0, 5});
    EXPECT_NEAR(c->forward().z, 1, 1e-5);
    c->look_at({20, 0, 0});
    EXPECT_NEAR(c->forward().x, 1, 1e-5);
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    EXPECT_NEAR(c->right().z, -1, 1e-5);
}

TEST_F(CoreTest, OneSecondIsFiftyPhysicsStepsAtAnyFrameRate) {
    for (int fps : {1, 3, 7, 30, 50, 59, 60, 61, 120, 144, 1000}) {
        // The clock and any time left over from the last rate must not leak into the next one.
        Engine::reset();
        auto* c = engine().scene().create("c")->add_component<Counter>();
        // At 1 frame a second a single call has to run all 50 physics steps; at 1000, one frame in
        // 20 runs a step. Time left over must carry across frames, and rounding must not gain or
        // lose a step by the end of the second.
        for (int i = 0; i < fps; i++) engine().step_frame(1.0 / fps);
        EXPECT_EQ(c->fixed, 50) << fps << " frames per second";
        EXPECT_EQ(c->frames, fps);
        EXPECT_NEAR(engine().time(), 1.0, 1e-9);
    }
}

TEST_F(CoreTest, SceneRegistryReplacesSceneAtEndOfFrame) {
    std::vector<std::string> loaded;
    engine().register_scene("one",
                            [](Scene& s) { s.create("first")->add_component<Probe>("one"); });
    engine().register_scene("two", [](Scene& s) { s.create("second"); });
    engine().on_scene_loaded.push_back([&](const std::string& n) { loaded.push_back(n); });
    // Switches at once, unlike load_scene below, and is reported to on_scene_loaded just the same.
    ASSERT_TRUE(engine().load_scene_now("one"));
    engine().step_frame(0.0);
    g_calls.clear();
    engine().load_scene("two");
    EXPECT_EQ(engine().scene().name(), "one") << "the switch waits for the end of the frame";
    engine().step_frame(0.0);
    EXPECT_EQ(engine().scene().name(), "two");
    EXPECT_NE(engine().scene().find("second"), nullptr);
    EXPECT_EQ(engine().scene().find("first"), nullptr);
    // The old scene finishes its update and late update before its components are disabled and
    // destroyed.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"one:update", "one:late", "one:disable", "one:destroy"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two"}));
    hw::log::Capture cap;
    // An unknown name is reported in the call itself: no frame is stepped before the check.
    engine().load_scene("nowhere");
    EXPECT_TRUE(cap.contains(hw::log::Level::Error, "nowhere"));
}
