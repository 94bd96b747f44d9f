/*
 * Looks functions up by name in shared libraries; a failed look-up must return null and leave an
 * error naming what was missing.
 */
#include "engine/platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hw {
namespace {

TEST(SharedLibrary, FindsFunctionsAndNamesWhatIsMissing) {
    SharedLibrary libc("libc.so.6");
    auto* length = libc.function<decltype(std::strlen)>("strlen");
    ASSERT_NE(length, nullptr) << libc.error();
    EXPECT_EQ(length("rolls"), 5u);

    EXPECT_EQ(libc.function<void()>("no_such_function_hw"), nullptr);
    EXPECT_NE(libc.error().find("no_such_function_hw"), std::string::npos) << libc.error();

    // Constructing it with a missing library is allowed; the failure shows at the look-up.
    SharedLibrary missing("libhoardwick-missing.so.9");
    EXPECT_EQ(missing.function<void()>("anything"), nullptr);
    EXPECT_NE(missing.error().find("libhoardwick-missing.so.9"), std::string::npos)
        << missing.error();
}

}  // namespace
}  // namespace hw
