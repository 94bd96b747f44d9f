/*
 * Checks which addresses OpenUrl() hands on to the opener and which it refuses with a warning. A
 * recording opener replaces the real one through set_url_opener(), so no browser starts.
 */
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"

namespace hw {
namespace {

TEST(OpenUrl, OnlyPlainWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    // Captures the local vector by reference, so it must be removed before the test returns.
    set_url_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://hoardwick.example/privacy", true},
        {"http://hoardwick.example/community?a=1&b=2", true},
        {"HTTPS://Hoardwick.Example/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://hoardwick.example/", false},
        {"mailto:someone@hoardwick.example", false},
        {" https://hoardwick.example/", false},
        {"https://hoardwick.example/a b", false},
        {"https://hoardwick.example/\n--flag", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) {
        log::Capture capture;
        opened.clear();
        EXPECT_EQ(OpenUrl(url), accepted) << url;
        // A refused address must not reach the opener at all; an accepted one reaches it once.
        EXPECT_EQ(opened.size(), accepted ? 1u : 0u) << url;
        EXPECT_EQ(capture.contains(log::Level::Warning, "Refused"), !accepted) << url;
    }
    // The opener is process-wide; an empty one takes the recorder out.
    set_url_opener({});
}

}  // namespace
}  // namespace hw
