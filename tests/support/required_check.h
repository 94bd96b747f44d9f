#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

// CI sets the variable to 1 so that a missing GL context or device fails instead of skipping.
inline bool required(const char* variable) {
    const char* value = std::getenv(variable);
    return value && std::string_view(value) == "1";
}

}  // namespace test_support

// Skips the test, or fails it when `variable` is 1; stream the reason after it:
//   if (!window) HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "No OpenGL 3.3 context: " << error;
#define HW_SKIP_UNLESS_REQUIRED(variable)                                                        \
    return GTEST_MESSAGE_(test_support::required(variable) ? variable "=1 asks for this: " : "", \
                          test_support::required(variable)                                       \
                              ? ::testing::TestPartResult::kFatalFailure                         \
                              : ::testing::TestPartResult::kSkip)
