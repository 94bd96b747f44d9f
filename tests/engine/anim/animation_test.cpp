/*
 * Plays clips on objects in a real engine scene, steps frames of chosen lengths and checks the
 * pose, the clip's time and the events that came out. The fixture resets the engine and the clip
 * library before each test, makes an object with an Animation, and gathers fired event names in
 * one list. Much of the arithmetic rests on one rule: the first frame after play shows time 0
 * whatever its length, so n + 1 frames advance a clip by n steps. The two probe components stand
 * in for game components that own animated fields or handle events themselves.
 */
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/anim/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace hw;

namespace {

// A component with an animated field and event operations, like the HUD's tally driver.
struct TallyProbe : ComponentOf<TallyProbe>, Animatable {
    float tally_points_t = 0;
    int written = 0;
    std::vector<std::string> calls;
    // Hands out the address of the field, through which the animation writes it. Null for any
    // other name lets the search go on to the object's next component.
    float* anim_property(std::string_view name) override {
        return name == "tally_points_t" ? &tally_points_t : nullptr;
    }
    // Counts the calls, so a test can compare them with the number of frames.
    void on_anim_properties_written() override { written++; }
    bool on_anim_event(const AnimEvent& e) override {
        // False reports the event as not handled here.
        if (e.name != "SfxCoins" && e.name != "PianoNote") return false;
        // Name and text are joined, so an event without text is kept as "SfxCoins:" and one with
        // text as "PianoNote:C4".
        calls.push_back(e.name + ":" + e.text);
        return true;
    }
};

// A widget-like component on a child: the first Animatable that knows a name owns it.
struct FadeProbe : ComponentOf<FadeProbe>, Animatable {
    glm::vec4 color{1, 1, 1, 1};
    float alpha = 1;
    // Gives out one channel of the colour, not the whole: "color.r" is the only part of it a track
    // can reach here.
    float* anim_property(std::string_view name) override {
        if (name == "color.r") return &color.r;
        if (name == "alpha") return &alpha;
        return nullptr;
    }
};

// The length is set apart from keys and events, so a clip may run on after its last key. The clip
// is shared: the Animation and the test look at the same one.
std::shared_ptr<AnimationClip> make_clip(std::string name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrap = wrap;
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    // The reset also starts the frame count afresh, which the tally test relies on when it
    // compares its writes with that count. The log is kept quiet because some tests cause warnings
    // on purpose; a log::Capture still sees them.
    void SetUp() override {
        Engine::reset();
        ClipLibrary::reset();
        log::set_quiet(true);
    }
    void TearDown() override { log::set_quiet(false); }

    // An object with an Animation that records every event it is sent.
    Animation* animated(const std::string& name = "rig") {
        // Leaves the new object in the fixture's field, so a second call makes the tests' "object"
        // mean the newer one. Automatic play is switched off so that a test can add clips and
        // handlers before it starts anything.
        object = engine().scene().create(name);
        Animation* a = object->add_component<Animation>();
        a->play_automatically = false;
        return a;
    }
    void record(Animation* a, const AnimationClip& clip) {
        // Adds one handler per event name, however many events of the clip share it. Names already
        // in the list are passed over, so the list must be emptied before recording on another
        // Animation with the same names.
        for (const AnimEvent& e : clip.events)
            if (std::find(names.begin(), names.end(), e.name) == names.end()) {
                names.push_back(e.name);
                a->on_event(e.name, [this](const AnimEvent& ev) { fired.push_back(ev.name); });
            }
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; i++) engine().step_frame(dt);
    }

    // The object made last by animated(); the scene owns it.
    GameObject* object = nullptr;
    std::vector<std::string> names;
    std::vector<std::string> fired;
};

// Length of a frame in seconds and the number of frames that advance the clip, not counting the
// first one.
struct FrameRate {
    double dt;
    int frames;
};

class AnimationLoopEvents : public AnimationTest,
                            public ::testing::WithParamInterface<FrameRate> {};

}  // namespace

// Every event fires once per pass, in time order, at 60 fps as at one frame per two passes.
TEST_P(AnimationLoopEvents, FireOncePerPassInOrder) {
    const FrameRate rate = GetParam();
    auto clip = make_clip("loop", 1.0f, WrapMode::Loop);
    // Events at 0 and at 1 on a clip of length 1: where a pass ends and the next begins, both are
    // due at the same moment, the end's event first.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        clip->add_event({t, "at" + std::to_string(static_cast<int>(t * 100)), {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    a->play("loop");
    frames(rate.frames + 1, rate.dt);  // the first frame shows time 0 and does not advance

    // Builds the expected list from the time played alone, without regard to frames. With two
    // frames of 2.5 s the end is 5: passes 0 to 4 give four events each and pass 5 only its first,
    // 21 in all. The small margin keeps rounding from losing an event that lies right at the end.
    double end = rate.dt * rate.frames;
    std::vector<std::string> expected;
    for (int pass = 0; pass <= static_cast<int>(end) + 1; pass++)
        for (const AnimEvent& e : clip->events)
            if (pass + e.time <= end + 1e-6) expected.push_back(e.name);
    EXPECT_EQ(fired, expected) << "dt " << rate.dt;
    EXPECT_TRUE(a->is_playing("loop"));
    // A looping clip reports the time within its pass, not the total.
    EXPECT_NEAR(a->time(), std::fmod(end, 1.0), 1e-6);
}

// The finest rates run for about 3.1 s, such as 186 / 60. Frames of 0.25 s land on the events
// themselves and stop at exactly 3, where one pass ends and another begins; a frame of 2.5 s has
// to fire several passes at once.
INSTANTIATE_TEST_SUITE_P(Rates, AnimationLoopEvents,
                         ::testing::Values(FrameRate{1.0 / 60, 186}, FrameRate{1.0 / 30, 93},
                                           FrameRate{1.0 / 144, 446}, FrameRate{0.02, 155},
                                           FrameRate{1.0 / 7, 22}, FrameRate{0.3, 11},
                                           FrameRate{2.5, 2}, FrameRate{0.25, 12}));

TEST_F(AnimationTest, ALongFrameFiresEveryPassedEventInOrderAndHoldsTheEnd) {
    auto clip = make_clip("once", 1.0f, WrapMode::Once);
    clip->track("", "position.x").add_key(0, 0);
    clip->track("", "position.x").add_key(1, 10);
    // Added out of order on purpose: firing must follow the times, not the order of adding.
    clip->add_event({1.0f, "end", {}, 0});
    clip->add_event({0.3f, "c", {}, 0});
    clip->add_event({0.1f, "a", {}, 0});
    clip->add_event({0.2f, "b", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    a->play("once");
    frames(1, 0.05);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(a->is_playing());
    // Goes from 0 far past the end in one step. The time is held at the length, 1, so the pose is
    // the last key's value and not one beyond it.
    frames(1, 5.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "end"}));
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(object->local_position().x, 10.0f);
    EXPECT_EQ(a->time(), 1.0);
    frames(5, 0.5);
    EXPECT_EQ(fired.size(), 4u) << "a finished clip fires nothing more";
}

TEST_F(AnimationTest, OnceStopsAtItsEndWhileLoopGoesOn) {
    auto clip = make_clip("pulse", 0.5f, WrapMode::Once);
    clip->add_event({0.0f, "start", {}, 0});
    clip->add_event({0.5f, "end", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    a->play("pulse");
    // The first frame shows 0 and the other 30 make 0.5 s, just reaching the end.
    frames(31, 1.0 / 60);
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"}));

    fired.clear();
    // Overrides the wrap mode for this Animation alone; other users of the clip keep its own mode.
    a->set_wrap_mode("pulse", WrapMode::Loop);
    EXPECT_EQ(a->wrap_mode("pulse"), WrapMode::Loop);
    EXPECT_EQ(clip->wrap, WrapMode::Once) << "the shared clip is not changed";
    a->play("pulse");
    // Sixty advancing frames make 1 s, two passes of 0.5 s, and the start of the third falls on
    // the same moment as the second end.
    frames(61, 1.0 / 60);
    EXPECT_TRUE(a->is_playing("pulse"));
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "end", "start", "end", "start"}));
}

TEST_F(AnimationTest, RegisteredFloatIsDrivenToExactlyItsLastKey) {
    auto clip = make_clip("leveloversplash", 2.0f, WrapMode::Once);
    AnimTrack& t = clip->track("", "tally_points_t");
    // The value climbs from 0.5 s to 1.7 s, 1.2 s or about 72 frames at 60 a second, which is why
    // more than 60 in-between values are expected below.
    t.add_key(0.5f, 0.0f);
    t.add_key(1.7f, 1.0f, Interpolation::Linear);
    clip->add_event({1.8f, "SfxCoins", {}, 0});
    clip->add_event({2.0f, "PianoNote", "C4", 0});
    Animation* a = animated("Canvas");
    auto* probe = object->add_component<TallyProbe>();
    a->add_clip(clip);
    a->play("leveloversplash");
    float last = 0;
    int frames_between = 0;
    while (a->is_playing()) {
        engine().step_frame(1.0 / 60);
        // The value may only climb, and it must not pass 1 even by a rounding error.
        EXPECT_GE(probe->tally_points_t, last);
        EXPECT_LE(probe->tally_points_t, 1.0f);
        if (probe->tally_points_t > 0 && probe->tally_points_t < 1) frames_between++;
        last = probe->tally_points_t;
        // Ends the test if the clip never finishes, where the loop would otherwise run for ever.
        ASSERT_LT(engine().frame_count(), 1000u);
    }
    EXPECT_EQ(probe->tally_points_t, 1.0f);
    EXPECT_GT(frames_between, 60);
    // No handler was added with on_event: the events reached the component on the same object
    // through on_anim_event.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"SfxCoins:", "PianoNote:C4"}));
    // Holds because the engine was reset before the test and the clip plays from its first frame
    // to its last; the frame that shows time 0 counts as well.
    EXPECT_EQ(static_cast<uint64_t>(probe->written), engine().frame_count())
        << "notified once per sampled frame";
}

TEST_F(AnimationTest, TracksReachDescendantsTransformsAndActiveFlags) {
    auto clip = make_clip("reveal", 1.0f, WrapMode::Once);
    // Paths start below the object that carries the Animation; an empty path means that object
    // itself.
    clip->track("human/body", "position.y").add_key(0, 1);
    clip->track("human/body", "position.y").add_key(1, 3);
    clip->track("human", "rotation.y").add_key(0, 0);
    clip->track("human", "rotation.y").add_key(1, 90);
    clip->track("human", "scale.x").add_key(0, 2);
    clip->track("panel", "active").add_key(0, 0);
    clip->track("panel", "active").add_key(0.5f, 1);
    clip->track("panel", "alpha").add_key(0, 0);
    clip->track("panel", "alpha").add_key(1, 0.8f);
    clip->track("panel", "color.r").add_key(0, 0.25f);
    Animation* a = animated();
    GameObject* human = object->add_child("human");
    GameObject* body = human->add_child("body");
    GameObject* panel = object->add_child("panel");
    panel->add_component<TallyProbe>();  // no such names: passed over
    auto* fade = panel->add_component<FadeProbe>();
    auto* second = panel->add_component<FadeProbe>();
    // Gives x and z values that no track touches, to show that writing y leaves them alone. The
    // turn about x on the next line does the same for the rotation.
    body->set_local_position({5, 0, 7});
    human->set_local_euler({30, 0, 0});
    a->add_clip(clip);
    a->play("reveal");
    // Shows time 0, where the "active" track is 0 and switches the panel off. Its other tracks
    // still run, since the Animation sits on the parent.
    frames(1, 0.1);
    EXPECT_FALSE(panel->active_self());
    frames(25, 1.0 / 60);  // to t = 25/60
    EXPECT_FALSE(panel->active_self()) << "active is held until its next key";
    // Brings the time to 35/60, about 0.58, past the key at 0.5.
    frames(10, 1.0 / 60);
    EXPECT_TRUE(panel->active_self());
    frames(40, 1.0 / 60);
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(body->local_position(), glm::vec3(5, 3, 7)) << "untouched channels keep values";
    // Rotation is kept as a quaternion, so the angles come back with small rounding errors and are
    // compared with a margin, unlike the position.
    glm::vec3 e = to_euler_degrees(human->local_rotation());
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_EQ(human->local_scale(), glm::vec3(2, 1, 1));
    EXPECT_EQ(fade->alpha, 0.8f);
    EXPECT_EQ(fade->color.r, 0.25f);
    EXPECT_EQ(second->alpha, 1.0f) << "only the first component with the name is written";
}

// Where a track lands is looked up once, but the pose follows every change of the tree below.
TEST_F(AnimationTest, TracksFollowObjectsAddedRenamedMovedAndDestroyed) {
    auto clip = make_clip("bob", 1.0f, WrapMode::Loop);
    clip->track("cart/wheel", "position.y").add_key(0, 2);
    Animation* a = animated();
    GameObject* cart = object->add_child("cart");
    a->add_clip(clip);
    a->play("bob");
    // Plays a frame while the path leads nowhere yet: a failed lookup must not be kept once the
    // wheel exists.
    frames(1, 0.1);
    GameObject* wheel = cart->add_child("wheel");
    frames(1, 0.1);
    EXPECT_EQ(wheel->local_position().y, 2.0f) << "added";

    // Clears the value, so that a 2 after the next frame could only have been written by that
    // frame.
    wheel->set_local_position({});
    wheel->set_name("spare");
    frames(1, 0.1);
    EXPECT_EQ(wheel->local_position().y, 0.0f) << "renamed away";
    wheel->set_name("wheel");
    frames(1, 0.1);
    EXPECT_EQ(wheel->local_position().y, 2.0f) << "renamed back";

    // Swaps two objects that are both named "wheel" between the carts, so the name alone cannot
    // tell which one the path means.
    GameObject* other = engine().scene().create("other cart");
    GameObject* moved = other->add_child("wheel");
    wheel->set_parent(other);
    moved->set_parent(cart);
    frames(1, 0.1);
    EXPECT_EQ(moved->local_position().y, 2.0f) << "moved in";
    wheel->set_local_position({});
    frames(1, 0.1);
    EXPECT_EQ(wheel->local_position().y, 0.0f) << "moved out";

    // Added while the cart still has the other wheel; once that is destroyed, the same path has to
    // lead to this one.
    GameObject* newer = cart->add_child("wheel");
    engine().scene().destroy(moved);
    // Two frames, so that the second runs with the destroyed wheel already out of the tree.
    frames(2, 0.1);
    EXPECT_EQ(newer->local_position().y, 2.0f) << "the one left after a destroy";
}

TEST_F(AnimationTest, QuaternionTracksAreNormalised) {
    auto clip = make_clip("turn", 1.0f, WrapMode::Once);
    glm::quat q = euler_degrees({0, 90, 0});
    // Each component has a track of its own and is blended by itself. Halfway between no turn and
    // 90 degrees that gives y about 0.354 and w about 0.854, a length of about 0.924, so the
    // result has to be scaled back to length 1 before it is a rotation; then it is 45 degrees.
    const char* names[] = {"quaternion.x", "quaternion.y", "quaternion.z", "quaternion.w"};
    float from[] = {0, 0, 0, 1};
    float to[] = {q.x, q.y, q.z, q.w};
    for (int i = 0; i < 4; i++) {
        clip->track("", names[i]).add_key(0, from[i]);
        clip->track("", names[i]).add_key(1, to[i]);
    }
    Animation* a = animated();
    a->add_clip(clip);
    ASSERT_TRUE(a->sample("turn", 0.5));
    EXPECT_NEAR(glm::length(object->local_rotation()), 1.0f, 1e-6);
    EXPECT_NEAR(to_euler_degrees(object->local_rotation()).y, 45, 1e-3);
}

TEST_F(AnimationTest, SampleShowsAPoseWithoutPlayingOrEvents) {
    auto clip = make_clip("intro-cam", 2.0f, WrapMode::Loop);
    clip->track("", "position.z").add_key(0, -10);
    clip->track("", "position.z").add_key(2, 10);
    clip->add_event({0.0f, "go", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    ASSERT_TRUE(a->sample("intro-cam", 0.0));
    EXPECT_EQ(object->local_position().z, -10.0f) << "posed before the first frame";
    // 2.5 wraps to 0.5 in a clip of length 2, a quarter of the way from -10 to 10, which is -5.
    ASSERT_TRUE(a->sample("intro-cam", 2.5));
    EXPECT_FLOAT_EQ(object->local_position().z, -5.0f) << "a loop clip wraps the time";
    a->set_wrap_mode(WrapMode::Once);
    ASSERT_TRUE(a->sample("intro-cam", 2.5));
    EXPECT_EQ(object->local_position().z, 10.0f) << "a once clip holds its end";
    // Sampling starts nothing: these frames must neither move the object nor fire the event at
    // time 0.
    frames(3, 0.1);
    EXPECT_FALSE(a->is_playing());
    EXPECT_TRUE(fired.empty());
    EXPECT_FLOAT_EQ(object->local_position().z, 10.0f);

    // Collects log messages while in scope, so it has to be made before the call that warns.
    log::Capture capture;
    EXPECT_FALSE(a->sample("nope", 0));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "has no clip \"nope\""));
}

TEST_F(AnimationTest, StopKeepsThePoseAndEndsEvents) {
    auto clip = make_clip("slide", 1.0f, WrapMode::Loop);
    clip->track("", "position.x").add_key(0, 0);
    clip->track("", "position.x").add_key(1, 1);
    clip->add_event({0.5f, "half", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    a->play("slide");
    // One frame at time 0 and twelve steps of 0.025 make 0.3 s, short of the event at 0.5.
    frames(1 + 12, 0.025);
    a->stop();
    EXPECT_FALSE(a->is_playing());
    EXPECT_FALSE(a->is_playing("slide"));
    // The name of the clip outlasts the stop, though nothing is playing.
    EXPECT_EQ(a->current_clip(), "slide");
    float x = object->local_position().x;
    EXPECT_NEAR(x, 0.3f, 1e-5);
    // Another full second, which would have passed the event if the clip still ran.
    frames(40, 0.025);
    EXPECT_EQ(object->local_position().x, x);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimationTest, PlayRestartsAndSpeedScalesTime) {
    auto clip = make_clip("swing", 1.0f, WrapMode::Once);
    clip->add_event({0.0f, "begin", {}, 0});
    // Installed twice on purpose. If both took effect, ten steps of 0.05 would bring the time to 1
    // instead of 0.5.
    install_animation_hook(engine());
    install_animation_hook(engine());
    Animation* a = animated();
    a->add_clip(clip);
    record(a, *clip);
    a->play("swing");
    frames(11, 0.05);
    EXPECT_NEAR(a->time(), 0.5, 1e-9) << "sampled once per frame however often installed";
    // Playing the clip that is already running starts it over: the time is 0 at once, and the
    // event at 0 fires a second time.
    a->play("swing");
    EXPECT_EQ(a->time(), 0.0);
    a->set_speed(2);
    // Five advancing frames of 0.05 at double speed make 0.5.
    frames(6, 0.05);
    EXPECT_NEAR(a->time(), 0.5, 1e-9);
    EXPECT_EQ(fired, (std::vector<std::string>{"begin", "begin"}));
    frames(5, 0.05);
    EXPECT_FALSE(a->is_playing()) << "length 1 at double speed ends after 0.5 s";
    // A negative speed is held at 0; clips do not run backwards.
    a->set_speed(-3);
    EXPECT_EQ(a->speed(), 0.0f);
}

TEST_F(AnimationTest, DefaultClipPlaysOnStartWhenAsked) {
    auto clip = make_clip("idle", 1.0f, WrapMode::Loop);
    for (bool automatic : {true, false}) {
        // Each round gets an empty scene, while the clip made outside the loop is used by both.
        Engine::reset();
        Animation* a = animated(automatic ? "auto" : "manual");
        a->add_clip(clip);
        a->set_default_clip("idle");
        a->play_automatically = automatic;
        // The default clip starts once frames run, not when the component is added, so
        // play_automatically may still be set after that.
        frames(2, 0.1);
        EXPECT_EQ(a->is_playing("idle"), automatic);
        a->stop();
        // Without a name, play takes the default clip, whether or not it started by itself.
        EXPECT_TRUE(a->play());
        EXPECT_TRUE(a->is_playing("idle"));
    }
    // The second round's scene is still there after the loop, so "manual" can be found.
    EXPECT_FLOAT_EQ(
        engine().scene().find("manual")->get_component<Animation>()->clip_length("idle"), 1.0f);
}

TEST_F(AnimationTest, MissingThingsAreLoggedOnce) {
    auto clip = make_clip("broken", 1.0f, WrapMode::Loop);
    clip->track("ghost", "position.x").add_key(0, 1);
    clip->track("", "no_such_field").add_key(0, 1);
    clip->add_event({0.5f, "Unhandled", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    log::Capture capture;
    // Asked for twice, since the warning must come only once.
    EXPECT_FALSE(a->play("absent"));
    EXPECT_FALSE(a->play("absent"));
    a->play("broken");
    // Almost six seconds of a clip of one second: the two lost tracks are met in every frame and
    // the event in six passes, yet each gives a single message.
    frames(120, 0.05);
    EXPECT_EQ(capture.count("has no clip \"absent\""), 1u);
    EXPECT_EQ(capture.count("track \"ghost\" position.x: no object at this path"), 1u);
    EXPECT_EQ(capture.count("track \"\" no_such_field: no component of this object"), 1u);
    EXPECT_EQ(
        capture.count("Animation event \"Unhandled\" of clip \"broken\" on \"rig\" has no handler"),
        1u);
    // Lost tracks and events without a handler do not stop the clip.
    EXPECT_TRUE(a->is_playing("broken"));
}

TEST_F(AnimationTest, HandlersMayPlayOrStopFromInsideAnEvent) {
    auto first = make_clip("times-up", 1.0f, WrapMode::Once);
    // Two events at the same time: the handler of this one switches clips, so "after" must be
    // dropped although it was due in the same frame.
    first->add_event({0.2f, "timeup_splash_complete", {}, 0});
    first->add_event({0.2f, "after", {}, 0});
    first->add_event({0.6f, "never", {}, 0});
    auto second = make_clip("leveloversplash", 1.0f, WrapMode::Once);
    second->add_event({0.0f, "tally_begins", {}, 0});
    second->add_event({0.1f, "halt", {}, 0});
    second->add_event({0.2f, "never", {}, 0});
    Animation* a = animated();
    a->add_clip(first);
    a->add_clip(second);
    std::vector<std::string> log;
    // Stops the clip whose events are being handed out and starts another, so the rest of the
    // first clip's events no longer apply.
    a->on_event("timeup_splash_complete", [&](const AnimEvent& e) {
        log.push_back(e.name);
        a->stop();
        a->play("leveloversplash");
    });
    for (const char* n : {"after", "never", "tally_begins"})
        a->on_event(n, [&](const AnimEvent& e) { log.push_back(e.name); });
    a->on_event("halt", [&](const AnimEvent& e) {
        log.push_back(e.name);
        a->stop();
    });
    a->play("times-up");
    frames(1, 0.1);
    frames(1, 0.5);  // passes 0.2 and 0.6 of the first clip in one frame
    EXPECT_TRUE(a->is_playing("leveloversplash"));
    frames(1, 0.1);
    // Passes 0.1 and 0.2 of the second clip in one frame; "halt" stops it at the first, so the
    // event at 0.2 stays out.
    frames(1, 0.5);
    EXPECT_FALSE(a->is_playing());
    frames(5, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"timeup_splash_complete", "tally_begins", "halt"}));
}

TEST_F(AnimationTest, TemplateCopiesKeepClipsButNotHandlers) {
    auto clip = make_clip("wave", 0.5f, WrapMode::Once);
    clip->add_event({0.25f, "Wave", {}, 0});
    // Made outside the scene, so the engine's frames do not reach it; only its copy plays.
    GameObject prototype("shopper");
    auto* a = prototype.add_component<Animation>();
    a->add_clip(clip);
    a->set_default_clip("wave");
    a->set_wrap_mode(WrapMode::Loop);
    a->set_speed(0.5f);
    int template_calls = 0;
    // This handler holds a reference to the test's own counter. It belongs to the template, and a
    // copy has to be given its own.
    a->on_event("Wave", [&](const AnimEvent&) { template_calls++; });

    log::Capture capture;
    GameObject* copy = engine().scene().instantiate(prototype);
    auto* b = copy->get_component<Animation>();
    ASSERT_NE(b, a);
    int copy_calls = 0;
    frames(1, 0.1);
    EXPECT_TRUE(b->is_playing("wave")) << "the default clip played on start";
    EXPECT_EQ(b->wrap_mode("wave"), WrapMode::Loop);
    EXPECT_EQ(b->speed(), 0.5f);
    // Ten frames of 0.1 at half speed make 0.5, past the event at 0.25. The copy has no handler
    // yet, so the event ends in a warning.
    frames(10, 0.1);
    EXPECT_EQ(template_calls, 0);
    EXPECT_TRUE(capture.contains("Animation event \"Wave\" of clip \"wave\" on \"shopper\""));
    b->on_event("Wave", [&](const AnimEvent&) { copy_calls++; });
    frames(10, 0.1);  // one second at half speed: one pass of 0.5 s
    EXPECT_EQ(copy_calls, 1);
    EXPECT_FALSE(a->is_playing()) << "the template itself never plays";
}

// Poses that are only seen: drawn frames show them all. A run that draws nothing keeps a clip's
// time and events going, and leaves the pose of a clip that moves only the seen-only part (a
// child of that name, "bodywork" is another), while one that moves anything else is posed whole.
// Template copies keep the part.
TEST_F(AnimationTest, PosesOnlySeenAreSkippedWhereNothingIsDrawn) {
    struct Case {
        const char* also_moved;  // a second track's object, or none
        bool drawn;
        bool posed;
    };
    // An arm under "body" still belongs to the seen-only part. "bodywork" only begins with the
    // same letters, and the empty path is the rig itself, so a track on either makes the whole
    // clip be posed.
    for (const Case c :
         {Case{nullptr, true, true}, Case{nullptr, false, false}, Case{"body/arm", false, false},
          Case{"bodywork", false, true}, Case{"", false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.also_moved ? c.also_moved : "-") << " " << c.drawn);
        Engine::reset();
        engine().set_frames_drawn(c.drawn);
        fired.clear();
        // Every round has a new Animation. Without this, record would take "Half" as already
        // handled and add no handler to it.
        names.clear();
        auto clip = make_clip("bob", 1.0f, WrapMode::Loop);
        clip->track("body", "position.y").add_key(0, 0);
        clip->track("body", "position.y").add_key(1, 2);
        if (c.also_moved) clip->track(c.also_moved, "scale.x").add_key(0, 3);
        clip->add_event({0.5f, "Half", {}, 0});
        GameObject prototype("rig");
        // Starts at 5, outside the track's 0 to 2, so an untouched body cannot be mistaken for a
        // posed one.
        prototype.add_child("body")->set_local_position({0, 5, 0});
        prototype.find("body")->add_child("arm");
        prototype.add_child("bodywork");
        auto* a = prototype.add_component<Animation>();
        a->play_automatically = false;
        a->seen_only_below = "body";
        a->add_clip(clip);
        GameObject* copy = engine().scene().instantiate(prototype);
        auto* b = copy->get_component<Animation>();
        ASSERT_EQ(b->seen_only_below, "body");
        record(b, *clip);
        b->play("bob");
        frames(46, 1.0 / 60);  // the first shows t = 0: to t = 0.75
        // Time and event are checked in each case, since skipping the pose must not hold them
        // back.
        EXPECT_NEAR(b->time(), 0.75, 1e-9);
        EXPECT_EQ(fired, std::vector<std::string>{"Half"});
        const float y = copy->find("body")->local_position().y;
        if (c.posed) {
            // At 0.75 the track from 0 to 2 gives 1.5. In the undrawn cases this shows that the
            // body is posed too, not only the part that made the difference.
            EXPECT_NEAR(y, 1.5f, 1e-5f);
        } else {
            EXPECT_EQ(y, 5.0f);
        }
    }
}

TEST_F(AnimationTest, InactiveOrDisabledAnimationsDoNotAdvance) {
    auto clip = make_clip("blink", 1.0f, WrapMode::Once);
    Animation* a = animated();
    a->add_clip(clip);
    a->play("blink");
    frames(3, 0.1);
    EXPECT_NEAR(a->time(), 0.2, 1e-9);
    // Disabling the component and deactivating its object are tried in turn; each has to hold the
    // time at 0.2.
    a->set_enabled(false);
    frames(3, 0.1);
    EXPECT_NEAR(a->time(), 0.2, 1e-9);
    a->set_enabled(true);
    object->set_active(false);
    frames(3, 0.1);
    EXPECT_NEAR(a->time(), 0.2, 1e-9);
    object->set_active(true);
    // Play goes on from 0.2 in the first frame back, without a restart or another frame that only
    // shows the pose.
    frames(1, 0.1);
    EXPECT_NEAR(a->time(), 0.3, 1e-9);
}

TEST_F(AnimationTest, AnimationDestroyedByItsOwnHandlerIsSafe) {
    auto clip = make_clip("vanish", 1.0f, WrapMode::Loop);
    clip->add_event({0.1f, "Gone", {}, 0});
    clip->add_event({0.2f, "After", {}, 0});
    Animation* a = animated();
    a->add_clip(clip);
    int after = 0;
    // Destroys the object whose Animation is calling this handler. From then on the test must not
    // use "a" or "object".
    a->on_event("Gone", [&](const AnimEvent&) { engine().scene().destroy(object); });
    a->on_event("After", [&](const AnimEvent&) { after++; });
    a->play("vanish");
    // A frame of no length uses up the one that shows time 0, so the next passes both events in a
    // single step.
    frames(1, 0.0);
    frames(1, 0.25);
    EXPECT_EQ(engine().scene().find("rig"), nullptr);
    // Had the loop gone on, these frames would have fired "After" again.
    frames(3, 0.5);
    EXPECT_EQ(after, 1) << "the rest of the frame still ran before the object was removed";
}

TEST_F(AnimationTest, ClipsFromTheLibraryPlayByName) {
    Animation* a = animated();
    GameObject* hat = object->add_child("body")->add_child("hat");
    // Adds the clip by name from the library instead of handing over one built here; the tests
    // below it depend on that clip's keys and events.
    ASSERT_TRUE(a->add_clip("test-bounce"));
    std::vector<std::string> texts;
    a->on_event("Land", [&](const AnimEvent& e) {
        texts.push_back("Land");
        (void)e;
    });
    a->on_event("Peak", [&](const AnimEvent& e) {
        // Puts text and number into one string, so a single comparison covers both fields of the
        // event.
        texts.push_back(e.text + "/" + std::to_string(static_cast<int>(e.number)));
    });
    EXPECT_TRUE(a->play("test-bounce"));
    frames(1, 0.0);
    // Five steps of 0.1 reach 0.5 s, where the clip has the object at height 2 and the hat, two
    // levels down, at 1.5 times its width.
    frames(5, 0.1);
    EXPECT_FLOAT_EQ(object->local_position().y, 2.0f);
    EXPECT_FLOAT_EQ(hat->local_scale().x, 1.5f);
    EXPECT_EQ(texts, (std::vector<std::string>{"Land", "top/2"}));
}
