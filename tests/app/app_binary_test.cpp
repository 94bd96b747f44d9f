#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/loopback_server.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/bitmap.h"
#include "support/consent_assets.h"
#include "support/required_check.h"

namespace {

// One run of the real game binary, with a data folder of its own and the CI environment.
struct GameRun {
    int code = -1;
    std::string out, err;
};

std::string Quoted(const std::string& s) {
    std::string q(1, '\'');
    for (char c : s) c == '\'' ? q.append("'\\''") : q.append(1, c);
    q.push_back('\'');
    return q;
}

// The GL driver keeps what it allocates until exit and is unloaded before the leak check runs,
// so under the leak checker its leaks have no names to suppress them by. Windowed runs leave
// leaks to the headless runs and the in-process tests, which go through all of the game's code.
enum class LeakCheck { On, OffForTheGlDriver };

GameRun RunGame(const hw::TempDir& dir, const std::vector<std::string>& args,
                LeakCheck leaks = LeakCheck::On, const std::filesystem::path& assets = {}) {
    std::string command =
        leaks == LeakCheck::On ? "" : "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
    if (!assets.empty()) command.append("HW_ASSETS=").append(Quoted(assets.string())).append(" ");
    // Its own data and cache folders: a test run never reads or fills the user's.
    command.append("XDG_DATA_HOME=");
    command.append(Quoted((dir / "xdg").string()))
        .append(" XDG_CACHE_HOME=")
        .append(Quoted((dir / "cache").string()))
        .append(" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null")
        .append(" LP_NUM_THREADS=2 ");
    command.append(Quoted(HW_BINARY));
    for (const std::string& a : args) command.append(" ").append(Quoted(a));
    command.append(" >").append(Quoted((dir / "out.txt").string()));
    command.append(" 2>").append(Quoted((dir / "err.txt").string()));
    const int status = std::system(command.c_str());
    GameRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = hw::TempDir::read(dir / "out.txt");
    r.err = hw::TempDir::read(dir / "err.txt");
    return r;
}

TEST(AppBinary, HelpListsTheOptions) {
    hw::TempDir dir;
    const GameRun r = RunGame(dir, {"--help"});
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* option : {"--level", "--screenshot", "--after-seconds", "--headless"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(AppBinary, HeadlessRunSavesUnderItsOwnDataFolder) {
    hw::TempDir dir;
    const GameRun r = RunGame(dir, {"--headless", "--seconds", "1", "--data-dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "hoardwick.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
}

// A headless level of a first start asks the age question without asking the geolocation
// service, even one that answers slowly: its report never depends on the machine's network.
TEST(AppBinary, AHeadlessFirstStartAsksNoGeolocationService) {
    hw::test::LoopbackServer server([](const std::string&) {
        hw::test::LoopbackReply hold;
        hold.hold = true;
        return hold;
    });
    const consent_test::ConsentAssets assets(server.url("/"), "XX-RR = 16\nYY-ALL = 14\n");
    hw::TempDir dir;
    const GameRun r = RunGame(dir,
                              {"--headless", "--level", "1", "--autopilot", "--report", "--seconds",
                               "2", "--data-dir", dir.path()},
                              LeakCheck::On, assets.root());
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* field : {"\"age_gate\":\"is_adult\"", "\"age_gate_min_age\":16",
                              "\"country_code\":\"N/A\"", "\"region\":\"N/A\""})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << " in " << r.out;
    EXPECT_TRUE(server.requests().empty());
}

// The windowed loop, the renderer and the shaders, as a player starts them.
TEST(AppBinary, ScreenshotOfTheFirstLevelShowsAStore) {
    hw::TempDir dir;
    const auto shot = dir / "shot.png";
    const GameRun r = RunGame(dir,
                              {"--level", "1", "--window-size", "640x360", "--screenshot",
                               shot.string(), "--after-seconds", "3"},
                              LeakCheck::OffForTheGlDriver);
    if (r.err.find("Could not open the game window") != std::string::npos)
        HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    const auto image = hw::Bitmap::load_png(shot);
    ASSERT_TRUE(image) << shot;
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 360);
    // A store with shelves, shoppers and the interface, not a cleared screen.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        colours.insert(uint32_t(image->rgba[i]) << 16 | uint32_t(image->rgba[i + 1]) << 8 |
                       image->rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);
}

TEST(AppBinary, ScreenshotAfterTheRunEndsFailsLoudly) {
    hw::TempDir dir;
    const auto shot = dir / "shot.png";
    const GameRun r = RunGame(dir,
                              {"--level", "1", "--window-size", "320x180", "--screenshot",
                               shot.string(), "--after-seconds", "5", "--seconds", "0.5"},
                              LeakCheck::OffForTheGlDriver);
    if (r.err.find("Could not open the game window") != std::string::npos)
        HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << r.err;
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("No screenshot written to " + shot.string()), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
