#include "engine/render/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs of equal frames: (how many, milliseconds each).
using Frames = std::vector<std::pair<int, double>>;

void feed(hw::DynamicResolution& r, const Frames& frames) {
    for (const auto& [count, ms] : frames)
        for (int i = 0; i < count; i++) r.add_frame(ms);
}

}  // namespace

TEST(DynamicResolution, ScaleFollowsTheFrameTimes) {
    constexpr int w = hw::DynamicResolution::kWindow;
    struct Case {
        std::string name;
        Frames frames;
        float scale;
    };
    const std::vector<Case> cases = {
        {"no frames yet", {}, 1.0f},
        {"within the budget", {{w * 4, 8.0}}, 1.0f},
        {"slow, but fewer frames than one look", {{w - 1, 80.0}}, 1.0f},
        {"a little over: one step", {{w, 13.0}}, 0.85f},
        {"far over: as many steps as it takes", {{w, 28.0}}, 0.6f},
        {"hopeless: the smallest view", {{w, 100.0}}, 0.5f},
        {"and no smaller", {{w * 5, 100.0}}, 0.5f},
        // The median of a look decides: a stall or two among quick frames moves nothing.
        {"one stall", {{w - 1, 5.0}, {1, 500.0}}, 1.0f},
        {"a few stalls", {{w / 2 + 1, 5.0}, {w / 2, 60.0}}, 1.0f},
        {"mostly slow", {{w / 2, 5.0}, {w / 2 + 1, 13.0}}, 0.85f},
        // Up one step at a time, and only when the larger view would fit with room to spare.
        {"quick again", {{w, 100.0}, {w, 3.0}}, 0.6f},
        {"quick for long", {{w, 100.0}, {w * 6, 3.0}}, 1.0f},
        {"small view just fits", {{w, 100.0}, {w * 4, 8.0}}, 0.5f},
        {"a step up that would not fit", {{w, 13.0}, {w * 4, 9.0}}, 0.85f},
    };
    for (const Case& c : cases) {
        hw::DynamicResolution r;
        feed(r, c.frames);
        EXPECT_FLOAT_EQ(r.scale(), c.scale) << c.name;
    }
}

TEST(DynamicResolution, OffKeepsFullResolution) {
    hw::DynamicResolution r;
    r.set_enabled(false);
    feed(r, {{hw::DynamicResolution::kWindow * 3, 100.0}});
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    // Turned on, it starts from the full view with no memory of the frames before.
    r.set_enabled(true);
    feed(r, {{hw::DynamicResolution::kWindow - 1, 100.0}});
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    feed(r, {{1, 100.0}});
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    // Turned off while small, it is whole at once; on again, whole until frames say otherwise.
    r.set_enabled(false);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    r.set_enabled(true);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}
