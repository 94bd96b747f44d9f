#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/resources.h"
#include "engine/platform/settings.h"
#include "engine/platform/temp_dir.h"

namespace consent_test {

// The access key the test settings carry; it must reach the service and nothing else.
inline constexpr const char* kKey = "K3ySecret7Q9zW1";

// The game's assets with the settings pointing at a service of the test's own, and a small
// "age_info" (or none).
class ConsentAssets {
public:
    ConsentAssets(const std::string& service_url, const char* table) {
        const std::filesystem::path real = hw::assets_root();
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "Resources")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          root_.path() / entry.path().filename());
        hw::TempDir::write(root_ / "Resources/settings.txt",
                           "geolocation_service_url = " + service_url +
                               "\ngeolocation_access_key = " + kKey +
                               "\nprivacy_policy_url = https://hoardwick.example/privacy"
                               "\ndebug_tap_count = 7\n");
        if (table) hw::TempDir::write(root_ / "Resources/age_info.txt", table);
        hw::set_assets_root(root_.path());
        hw::Settings::Reset();
    }
    ~ConsentAssets() {
        hw::set_assets_root({});
        hw::Settings::Reset();
    }

    // The assets folder, for a run of the game binary (HW_ASSETS).
    const std::filesystem::path& root() const { return root_.path(); }

private:
    hw::TempDir root_;
};

}  // namespace consent_test
