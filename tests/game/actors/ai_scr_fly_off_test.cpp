/*
 * Follows a shopper from being hit, through the launch, the arc and the stun, back to shopping.
 * The fixture puts it on an open floor with the hitter one cell to the west, so "away from the
 * hitter" means +x. Some tests launch through humanoid::hurt, others call StartFlyOff or StartStun
 * directly, and all of them read the brain's timestamps, flags and timers. Time passes in physics
 * steps of 0.02 s, so step counts below translate straight into seconds.
 */
#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "game/actors/ai_scr.h"
#include "game/actors/ai_scr_utils.h"
#include "support/actor_test_scene.h"

namespace {

glm::vec3 cell(int x, int z) {
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

class ShopperFlyOff : public ActorScene {
protected:
    void SetUp() override {
        ActorScene::SetUp();
        open_floor();
    }
    // Every inner cell is an empty place to land on.
    void open_floor() {
        // Cleared first because a test that loops over cases fills the list once in SetUp and
        // again for each case. The loops leave out the outermost ring of cells.
        map->store.empty_spaces.clear();
        for (int x = 1; x < mapControl::map_w - 1; x++)
            for (int z = 1; z < mapControl::map_w - 1; z++)
                map->store.empty_spaces.push_back(cell(x, z));
    }
    // A started shopper standing still at (15, 15), and the hitter west of it.
    void make_shopper() {
        // A speed of zero keeps the shopper in place, so the hitter stays west of it however many
        // steps pass between hits.
        h = spawn(cell(15, 15), style::hoarder, 0.0f);
        brain = h->game_object().add_component<ai_scr>();
        utils = h->game_object().add_component<ai_scr_utils>();
        // The link to the brain is set by hand and before the first step, so both components are
        // complete when they first update.
        utils->ai_scr_ = brain;
        brain->canFlyOff = true;
        hitter = scene().create("hitter");
        hitter->set_position(cell(14, 15));
        // The brain takes hold of its body on its first step, so this must run before any hit.
        steps(1);
    }
    // No step runs here, so hits called in a row land at the same moment.
    void hit() { h->hurt(0.0f, *hitter, false); }

    humanoid* h = nullptr;
    ai_scr* brain = nullptr;
    ai_scr_utils* utils = nullptr;
    hw::GameObject* hitter = nullptr;
};

struct HitCase {
    const char* name;
    std::vector<int> steps_between;  // physics steps before each hit after the first
    bool launched;
};

TEST_F(ShopperFlyOff, ThreeHitsWithinFourSecondsLaunch) {
    // Two gaps mean three hits. 100 + 95 steps is 3.9 s, just inside the window, while 10 + 200
    // and 100 + 110 are both 4.2 s and fall outside. In the last case the first hit is 5 s older
    // than the second and has expired, but the remaining three span only 0.4 s.
    const HitCase cases[] = {
        {"three quick hits", {10, 10}, true},
        {"spread over 3.9 s", {100, 95}, true},
        {"two and a late third", {10, 200}, false},
        {"the first too old by the third", {100, 110}, false},
        {"an old hit, then three", {250, 10, 10}, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own shopper, or timestamps from one case would count towards the
        // next.
        fresh();
        open_floor();
        make_shopper();
        hit();
        for (int n : c.steps_between) {
            steps(n);
            hit();
        }
        EXPECT_EQ(brain->_isFlyingOff, c.launched);
        EXPECT_EQ(h->flying_in_arc, c.launched);
        if (c.launched) {
            // A launch uses up the recorded hits, so the next one needs three new ones.
            EXPECT_TRUE(brain->_punchTimestamps.empty());
        }
    }
}

TEST_F(ShopperFlyOff, WithoutCanFlyOffHitsAreNotCounted) {
    make_shopper();
    // Has to follow make_shopper, which switches the flag on.
    brain->canFlyOff = false;
    for (int i = 0; i < 5; i++) hit();
    EXPECT_TRUE(brain->_punchTimestamps.empty());
    EXPECT_FALSE(brain->_isFlyingOff);
}

TEST_F(ShopperFlyOff, HitsInFlightAreIgnoredAndHitsWhileStunnedLaunchNothing) {
    make_shopper();
    for (int i = 0; i < 3; i++) hit();
    ASSERT_TRUE(brain->_isFlyingOff);
    // A fourth hit in mid-air must leave no timestamp, or it would shorten the way to the next
    // launch.
    hit();
    EXPECT_TRUE(brain->_punchTimestamps.empty());
    ASSERT_TRUE(harness->run_until([&] { return brain->_isStunned; }, 5));
    for (int i = 0; i < 3; i++) hit();
    // Unlike hits in flight, hits on a stunned shopper are recorded; only the launch is held back.
    EXPECT_EQ(brain->_punchTimestamps.size(), 3u);
    EXPECT_FALSE(brain->_isFlyingOff);
    // Back on its feet within the four seconds, one more hit makes four and launches it.
    brain->_stunTimer = 0.5f;
    // The timer was cut short because a full stun may last 5 s, by which time the three recorded
    // hits would have expired.
    ASSERT_TRUE(harness->run_until([&] { return !brain->_isStunned; }, 1));
    hit();
    EXPECT_TRUE(brain->_isFlyingOff);
}

TEST_F(ShopperFlyOff, LandsAwayFromTheHitterWithinReach) {
    make_shopper();
    for (int launch = 0; launch < 40; launch++) {
        SCOPED_TRACE(launch);
        // No steps run in this loop, so the flight never ends by itself; the flag and the position
        // are put back by hand before each launch.
        brain->_isFlyingOff = false;
        h->game_object().set_position(cell(15, 15));
        brain->StartFlyOff(hitter->position());
        const float height = utils->_flyOffMaxHeight;
        // Heights come from two separate bands, a low one and a high one, with nothing between 4
        // and 10.
        ASSERT_TRUE((height >= 2.5f && height <= 4.0f) || (height >= 10.0f && height <= 15.0f));
        const glm::vec3 to = brain->_flyOffEndPos - cell(15, 15);
        EXPECT_LE(glm::length(to), ai_scr::CalculateFlyOffDistance(height) + 1e-4f);
        // Its own place counts as straight ahead.
        if (glm::length(to) > 1e-5f) {
            // With the hitter due west, straight ahead is +x, so the x part of the unit direction
            // is the cosine of the angle off course. The clamp keeps a rounding error such as
            // 1.0000001 from making acos return NaN.
            const float cosine = std::clamp(glm::normalize(to).x, -1.0f, 1.0f);
            EXPECT_LE(glm::degrees(std::acos(cosine)), 25.0f + 1e-3f);
        }
        EXPECT_TRUE(map->map_empty_at(brain->_flyOffEndPos));
    }
    // The reach grows linearly from 4 at height 2.5 to 10 at height 15 and is clamped outside that
    // range. Height 8.75 is half way up, which gives 4 + 0.5 * 6 = 7.
    EXPECT_FLOAT_EQ(ai_scr::CalculateFlyOffDistance(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(ai_scr::CalculateFlyOffDistance(2.5f), 4.0f);
    EXPECT_FLOAT_EQ(ai_scr::CalculateFlyOffDistance(8.75f), 7.0f);
    EXPECT_FLOAT_EQ(ai_scr::CalculateFlyOffDistance(15.0f), 10.0f);
    EXPECT_FLOAT_EQ(ai_scr::CalculateFlyOffDistance(20.0f), 10.0f);
}

TEST_F(ShopperFlyOff, WithNoPlaceAheadItLandsOnAnyEmptyPlace) {
    // Seen from (15, 15) both places lie on the hitter's side, outside the 25 degree cone, and (3,
    // 3) is about 17 away, beyond the longest reach of 10. Only the fallback can choose them.
    map->store.empty_spaces = {cell(3, 3), cell(14, 16)};
    make_shopper();
    bool far_one = false;
    bool near_one = false;
    for (int launch = 0; launch < 30; launch++) {
        // Cleared so that every round starts a new launch, although no step has ended the one
        // before.
        brain->_isFlyingOff = false;
        brain->StartFlyOff(hitter->position());
        far_one |= brain->_flyOffEndPos == cell(3, 3);
        near_one |= brain->_flyOffEndPos == cell(14, 16);
    }
    EXPECT_TRUE(far_one && near_one);
}

struct FlightCase {
    const char* name;
    bool high;
    float min_seconds, max_seconds;
};

// The arc is a parabola over the line from start to end, peaking at the chosen height half way;
// the landing puts the shopper exactly on its place, lying in a looping clip.
TEST_F(ShopperFlyOff, FlightArcDurationAndLanding) {
    // The bounds follow from the height bands. Taking gravity as 9.81, heights 2.5 and 4 last
    // about 1.43 s and 1.81 s, and heights 10 and 15 about 2.86 s and 3.50 s.
    const FlightCase cases[] = {{"low", false, 1.4f, 1.81f}, {"high", true, 2.85f, 3.5f}};
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        open_floor();
        make_shopper();
        // Launches until one of the wanted kind, the last one left flying.
        do {
            // The height is drawn anew by each launch, so the loop repeats until the band fits.
            // The limit of 5 in its condition lies in the gap between the bands and so tells them
            // apart.
            brain->_isFlyingOff = false;
            h->game_object().set_position(cell(15, 15));
            brain->StartFlyOff(hitter->position());
        } while ((utils->_flyOffMaxHeight > 5.0f) != c.high);
        const float height = utils->_flyOffMaxHeight;
        const float duration = utils->_flyOffDuration;
        // Falling from the peak takes sqrt(2h / g), and rising to it takes as long, hence the
        // factor of two.
        EXPECT_FLOAT_EQ(duration, 2.0f * std::sqrt(2.0f * height / ai_scr_utils::gravity));
        EXPECT_GE(duration, c.min_seconds);
        EXPECT_LE(duration, c.max_seconds);
        if (!c.high) {
            EXPECT_LT(duration, 2.0f);
        }
        const std::string pose = h->anm->current_clip();
        EXPECT_TRUE(pose == "neutral" || pose == "dolphin-flip" || pose == "arms-flail") << pose;
        EXPECT_EQ(h->anm->wrap_mode(pose), hw::WrapMode::Loop);

        const glm::vec3 start = pos(h);
        const glm::vec3 end = brain->_flyOffEndPos;
        float peak = 0;
        float peak_at = 0;
        float flown = 0;
        // The cap of 5 s is longer than any flight, so it only ends the loop if the shopper never
        // lands.
        while (brain->_isFlyingOff && flown < 5) {
            steps(1);
            flown += static_cast<float>(hw::Time::fixed_delta_time);
            const glm::vec3 p = pos(h);
            if (p.y > peak) {
                peak = p.y;
                peak_at = flown;
            }
            // The step that lands also clears the flag and is left out here; the end position has
            // its own check below.
            if (brain->_isFlyingOff) {
                // Over the straight line between the ends at every moment.
                const float t = std::clamp(flown / duration, 0.0f, 1.0f);
                EXPECT_NEAR(p.x, start.x + t * (end.x - start.x), 1e-3f);
            }
        }
        // A flight ends on a whole step, so the measured time may differ from the exact one by up
        // to 0.02 s.
        EXPECT_NEAR(flown, duration, 0.021f);
        EXPECT_NEAR(peak, height, 0.02f * height);
        EXPECT_NEAR(peak_at, duration / 2, 0.03f);
        EXPECT_LT(glm::distance(pos(h), end), 1e-5f);
        EXPECT_FALSE(h->flying_in_arc);
        EXPECT_TRUE(brain->_isStunned);
        const std::string lying = h->anm->current_clip();
        EXPECT_TRUE(lying == "dead" || lying == "dead-up" || lying == "spaz" || lying == "spaz-up")
            << lying;
        EXPECT_TRUE(h->anm->is_playing());
        EXPECT_EQ(h->anm->wrap_mode(lying), hw::WrapMode::Loop);
    }
}

TEST_F(ShopperFlyOff, TheStunLastsTwoToFiveSecondsThenTheShopperShopsAgain) {
    // Gives the shopper something to head for once it recovers, which the path check at the end of
    // each round relies on.
    place_roll(cell(25, 25));
    make_shopper();
    float shortest = 10;
    float longest = 0;
    for (int round = 0; round < 6; round++) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; i++) hit();
        ASSERT_TRUE(harness->run_until([&] { return brain->_isStunned; }, 5));
        const float duration = brain->_stunDuration;
        EXPECT_GE(duration, 2.0f);
        EXPECT_LE(duration, 5.0f);
        shortest = std::min(shortest, duration);
        longest = std::max(longest, duration);
        EXPECT_TRUE(brain->_movePath.empty());
        int lying = 0;
        // 400 steps are 8 s, well beyond the longest stun of 5 s.
        while (brain->_isStunned && lying < 400) {
            steps(1);
            lying++;
            if (brain->_isStunned) {
                EXPECT_NE(h->anm->current_clip(), "neutral");
            }
        }
        EXPECT_NEAR(lying * 0.02f, duration, 0.021f);
        EXPECT_TRUE(h->anm->is_playing("neutral"));
        // The flight may have looped this same clip as its pose, so recovery must also set the
        // wrap mode back.
        EXPECT_EQ(h->anm->wrap_mode("neutral"), hw::WrapMode::Once);
        EXPECT_FLOAT_EQ(brain->_stunTimer, 0.0f);
        // Straight back to shopping: a path to the roll.
        EXPECT_FALSE(brain->_movePath.empty());
        steps(60);
    }
    // One flight and one stun per round: neither may be counted twice, nor skipped.
    EXPECT_EQ(gc->play_stats.fly_offs, 6);
    EXPECT_EQ(gc->play_stats.stuns, 6);
    // Six equal durations would mean that the length is not drawn anew for each stun.
    EXPECT_LT(shortest, longest);
}

TEST_F(ShopperFlyOff, StartStunStunsWithoutAFlight) {
    make_shopper();
    brain->StartStun();
    EXPECT_TRUE(brain->_isStunned);
    EXPECT_FALSE(brain->_isFlyingOff);
    EXPECT_GE(brain->_stunTimer, 2.0f);
    EXPECT_LE(brain->_stunTimer, 5.0f);
    // No step has run since the call, so the countdown still holds the full duration.
    EXPECT_EQ(brain->_stunTimer, brain->_stunDuration);
}

}  // namespace
