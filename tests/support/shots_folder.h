#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace test_support {

// The folder `variable` names, made; none when the variable is unset.
inline std::optional<std::filesystem::path> shots_folder(const char* variable) {
    const char* dir = std::getenv(variable);
    if (!dir) return std::nullopt;
    std::filesystem::create_directories(dir);
    return std::filesystem::path(dir);
}

}  // namespace test_support

// Picture runs save screens for a look by eye into the folder an environment variable names and
// skip without it. Declares `dir`, that folder:
//   HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_HUD_SHOTS");
#define HW_SHOTS_FOLDER_OR_SKIP(dir, variable)                                                     \
    const std::optional<std::filesystem::path> dir##_named = test_support::shots_folder(variable); \
    if (!dir##_named) GTEST_SKIP() << "set " variable " to a folder to save the pictures";         \
    const std::filesystem::path dir = *dir##_named
