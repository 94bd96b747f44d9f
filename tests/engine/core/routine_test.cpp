/*
 * Checks coroutine routines run by the engine: when each kind of wait resumes, how one routine
 * awaits another, and what stopping does. Routines append to the log of a host component, and the
 * tests step frames by hand and compare that log, so the order of entries shows the order of
 * execution. The last tests use the same fixture for the stopwatch and for components that publish
 * an instance pointer. The engine is shared by the process and reset before each test, which
 * restarts frame counts and routine numbering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/instance.h"
#include "engine/core/time.h"

using namespace hw;

namespace {

struct Host : ComponentOf<Host> {
    std::vector<std::string> log;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        host = engine().scene().create("host")->add_component<Host>();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; i++) engine().step_frame(dt);
    }
    // Belongs to its game object in the scene, so it must not be used once that object has been
    // destroyed.
    Host* host = nullptr;
};

// Passes through each kind of wait in turn and logs the frame or physics step at which it resumed.
Routine waits(Host* h) {
    h->log.push_back("begin");
    co_await next_frame();
    h->log.push_back("frame@" + std::to_string(Time::frame_count()));
    co_await next_physics_step();
    h->log.push_back("step@" + std::to_string(Time::physics_step_count()));
    co_await end_of_frame();
    h->log.push_back("end@" + std::to_string(Time::frame_count()));
    co_await wait_seconds(0.5);
    h->log.push_back("seconds@" + std::to_string(Time::frame_count()));
    // The log stays far below 100 entries, so this condition keeps the routine waiting for the
    // rest of the test.
    co_await wait_until([h] { return h->log.size() > 100; });
    h->log.push_back("never");
}

Routine child(Host* h, int n) {
    for (int i = 0; i < n; i++) {
        h->log.push_back("child" + std::to_string(i));
        co_await next_frame();
    }
}

Routine parent(Host* h) {
    h->log.push_back("parent begin");
    co_await child(h, 2);
    h->log.push_back("parent after child@" + std::to_string(Time::frame_count()));
    // A child with no rounds finishes without suspending, so the parent goes on in the same frame.
    co_await child(h, 0);
    h->log.push_back("parent done");
}

Routine forever(Host* h) {
    for (;;) {
        h->log.push_back("tick");
        co_await next_frame();
    }
}

Routine no_wait(Host* h) {
    h->log.push_back("done at once");
    // This statement is what makes the function a coroutine, as it has no co_await.
    co_return;
}

Routine stops_itself(Host* h, RoutineHandle* self) {
    h->log.push_back("a");
    h->stop_routine(*self);
    // Stopping a routine from inside does not cut it off mid-step: it runs on to its next wait and
    // is not resumed from there, so "b" is logged and "c" is not.
    h->log.push_back("b");
    co_await next_frame();
    h->log.push_back("c");
}

}  // namespace

TEST_F(RoutineTest, EachKindOfWait) {
    host->start_routine(waits(host));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    // 60 fps: frame 1 has no physics step (1/60 < 0.02), frame 2 has step 1.
    frames(1);
    EXPECT_EQ(host->log.back(), "frame@1");
    // Frame 2 resumes the routine twice: at the physics step, then at the end of the same frame.
    frames(1);
    EXPECT_EQ(host->log.back(), "end@2");
    EXPECT_EQ(host->log[2], "step@1");
    // 0.5 s after frame 2 (t = 2/60) is t >= 32/60: frame 32.
    frames(29);
    EXPECT_EQ(host->log.back(), "end@2");
    frames(1);
    EXPECT_EQ(host->log.back(), "seconds@32");
    frames(10);
    EXPECT_EQ(host->log.back(), "seconds@32");
    EXPECT_EQ(engine().routines().count(), 1u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsInsideItsStart) {
    const RoutineHandle h = host->start_routine(no_wait(host));
    EXPECT_EQ(host->log, std::vector<std::string>{"done at once"});
    EXPECT_FALSE(engine().routines().is_running(h));
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
    host->start_routine(parent(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begin", "child0"}));
    frames(1);
    EXPECT_EQ(host->log.back(), "child1");
    frames(1);
    // Frame 2 ends the first child, resumes the parent, runs the empty second child and finishes
    // the parent.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begin", "child0", "child1",
                                                   "parent after child@2", "parent done"}));
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, StopByHandleByOwnerAndFromInside) {
    RoutineHandle h = host->start_routine(forever(host));
    frames(2);
    EXPECT_TRUE(engine().routines().is_running(h));
    host->stop_routine(h);
    EXPECT_FALSE(engine().routines().is_running(h));
    frames(2);
    // One tick came at the start and one from each of the two frames before the stop; the two
    // frames after it add none.
    EXPECT_EQ(host->log.size(), 3u);

    host->log.clear();
    host->start_routine(parent(host));
    host->start_routine(forever(host));
    engine().scene().destroy(&host->game_object());
    // One frame lets the destruction take effect before the routines are counted.
    frames(1);
    EXPECT_EQ(engine().routines().count(), 0u) << "routines end with their owner, children too";

    Host* other = engine().scene().create("other")->add_component<Host>();
    RoutineHandle self;
    // The host and handle are passed as parameters, which the coroutine keeps in its own frame;
    // captures would die with the temporary lambda.
    self = other->start_routine([](Host* h, RoutineHandle* s) -> Routine {
        // Waiting a frame first lets start_routine return and fill in self before stops_itself
        // reads it.
        co_await next_frame();
        co_await stops_itself(h, s);
    }(other, &self));
    frames(1);
    EXPECT_EQ(other->log, (std::vector<std::string>{"a", "b"}));
    frames(3);
    EXPECT_EQ(other->log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, StoppedChildLetsParentCarryOn) {
    engine().routines().start([](Host* h) -> Routine {
        co_await forever(h);
        h->log.push_back("parent resumed");
    }(host));
    frames(1);
    // Handles count up from 1 after the reset: the outer routine has 1 and the child it awaits has
    // 2. The assertion below guards that assumption.
    RoutineHandle child_handle{2};
    ASSERT_TRUE(engine().routines().is_running(child_handle));
    engine().routines().stop(child_handle);
    frames(1);
    EXPECT_EQ(host->log.back(), "parent resumed");
}

TEST_F(RoutineTest, StopwatchReadsEngineClock) {
    Stopwatch sw;
    sw.start();
    frames(75, 0.02);
    // 75 frames of 0.02 s make 1.5 s of engine time, however quickly the test itself runs.
    EXPECT_EQ(sw.elapsed_milliseconds(), 1500);
    sw.stop();
    frames(10, 0.02);
    EXPECT_EQ(sw.elapsed_milliseconds(), 1500);
}

namespace {
struct Controller : ComponentOf<Controller>, HasInstance<Controller> {};
}  // namespace

TEST_F(RoutineTest, InstanceIsSetOnCreationAndClearedWithItsObject) {
    Controller* c = engine().scene().create("ctl")->add_component<Controller>();
    EXPECT_EQ(Controller::Instance.get(), c);
    engine().scene().destroy(&c->game_object());
    frames(1);
    EXPECT_EQ(Controller::Instance.get(), nullptr);
}
