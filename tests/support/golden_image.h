#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"

namespace hw::test {

// Golden images live in tests/data/golden; a mismatch writes "<name>-actual.png" (and the
// expected copy) to golden-out/ in the test's working folder, the build folder under ctest.
// HW_UPDATE_GOLDEN=1 rewrites the stored image instead.
inline void expect_matches_golden(const hw::Bitmap& actual, const std::string& name) {
    const std::filesystem::path expected_path =
        std::filesystem::path(HW_TEST_DATA) / "golden" / (name + ".png");
    if (const char* update = std::getenv("HW_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        ASSERT_TRUE(actual.save_png(expected_path));
        GTEST_SKIP() << "rewrote " << expected_path;
    }
    const auto expected = hw::Bitmap::load_png(expected_path);
    int bad = 0;
    long total_diff = 0;
    if (expected && expected->width == actual.width && expected->height == actual.height) {
        for (size_t i = 0; i < actual.rgba.size(); i += 4) {
            int worst = 0;
            for (int k = 0; k < 4; k++) {
                const int diff = std::abs(int(actual.rgba[i + k]) - int(expected->rgba[i + k]));
                worst = std::max(worst, diff);
                total_diff += diff;
            }
            if (worst > 24) bad++;
        }
    }
    const size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    // Rasteriser differences move a few edge pixels; real faults change whole areas.
    const bool ok = expected && expected->width == actual.width &&
                    bad <= static_cast<int>(pixels / 500) &&
                    total_diff <= static_cast<long>(pixels) * 2;
    if (!ok) {
        const std::filesystem::path out = std::filesystem::current_path() / "golden-out";
        std::filesystem::create_directories(out);
        actual.save_png(out / (name + "-actual.png"));
        if (expected) expected->save_png(out / (name + "-expected.png"));
        ADD_FAILURE() << "image differs from " << expected_path << " (" << bad
                      << " pixels off, total difference " << total_diff << "); actual written to "
                      << (out / (name + "-actual.png"));
    }
}

}  // namespace hw::test
