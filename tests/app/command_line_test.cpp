/*
 * Starts the game binary through the shell with one command line after another and checks the exit
 * code and the printed text. A table of bad options must give code 2, a message with the reason,
 * and the usage; a few values at the edge of what is allowed must run and give 0. Both output
 * streams come back as one string, so a check need not know which of them carries the message.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/temp_dir.h"

namespace {

std::string GameBinary() {
    return HW_BINARY;
}

struct GameRun {
    // Stays -1 when the pipe cannot be opened, a code neither test accepts.
    int code = -1;
    std::string out;  // stdout and stderr together
};

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& data) {
    // Its own data and cache folders: a test run never reads or fills the user's.
    std::string cmd = "XDG_DATA_HOME='" + data.string() + "' XDG_CACHE_HOME='" + data.string() +
                      "/cache' '" + GameBinary() + "'";
    // Single quotes hand each argument to the shell as it stands, so an argument must hold no
    // single quote itself.
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Waits for the process only after the loop above has read to the end of its output, so a long
    // text cannot block it on a full pipe. The result is a wait status, from which the exit code
    // has to be unpacked.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(CommandLine, BadOptionsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The values sit on both sides of the limits: 0 and 1000001 are just outside 1 to 1000000,
    // 99999999999999 does not fit 32 bits, and 1e999 is too large for a double. The checks print
    // args[0], so a case needs at least one argument.
    const std::vector<Case> cases = {
        {{"--seconds", "nan"}, "--seconds needs a finite number of seconds from 0"},
        {{"--seconds", "inf"}, "--seconds needs a finite number of seconds from 0"},
        {{"--seconds", "-inf"}, "--seconds needs a finite number of seconds from 0"},
        {{"--seconds", "-1"}, "--seconds needs a finite number of seconds from 0"},
        {{"--seconds", "1e999"}, "--seconds needs a finite number of seconds from 0"},
        {{"--screenshot", "x.png", "--after-seconds", "nan"},
         "--after-seconds needs a finite number of seconds from 0"},
        {{"--level", "2147483645"}, "--level needs a level number from 1 to 1000000"},
        {{"--level", "99999999999999"}, "--level needs a level number from 1 to 1000000"},
        {{"--level", "1000001"}, "--level needs a level number from 1 to 1000000"},
        {{"--level", "-5"}, "--level needs a level number from 1 to 1000000"},
        {{"--level", "0"}, "--level needs a level number from 1 to 1000000"},
        {{"--level"}, "--level needs a value"},
        {{"map", "2147483647"}, "map needs a level number from 1 to 1000000"},
        {{"map", "-2147483648"}, "map needs a level number from 1 to 1000000"},
        {{"map"}, "map needs a level number from 1 to 1000000"},
        {{"--window-size", "0x0"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "99999x720"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "1280x"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "-1280x720"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
    };
    hw::TempDir data;
    for (const Case& c : cases) {
        const GameRun r = RunGame(c.args, data.path());
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << r.out;
        EXPECT_NE(r.out.find(std::string("hoardwick: ") + c.message), std::string::npos)
            << c.args[0] << ": " << r.out;
        EXPECT_NE(r.out.find("usage: hoardwick"), std::string::npos) << c.args[0];
    }
}

TEST(CommandLine, EdgeValuesThatAreFineRun) {
    hw::TempDir data;
    const GameRun version = RunGame({"--version"}, data.path());
    EXPECT_EQ(version.code, 0);
    // The version names the build: its number, commit and build type.
    EXPECT_EQ(version.out.rfind("hoardwick " HW_VERSION " (", 0), 0u) << version.out;
    // The highest level is generated without leaving the int range (UBSan checks).
    const GameRun top = RunGame({"map", "1000000"}, data.path());
    EXPECT_EQ(top.code, 0) << top.out;
    EXPECT_FALSE(top.out.empty());
    // Zero seconds is the lowest length the option takes, so it must run and end cleanly.
    const GameRun zero = RunGame({"--headless", "--seconds", "0"}, data.path());
    EXPECT_EQ(zero.code, 0) << zero.out;
}
