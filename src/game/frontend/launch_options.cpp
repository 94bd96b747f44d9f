/*
 * Turns the argument list into a LaunchOptions value in a single pass from left to right. Parse
 * fills a local copy and returns it only when every argument has been accepted, so a failed parse
 * gives the caller an error text and no half-filled options. It doesn't touch the object behind
 * Current(), which holds the defaults until someone assigns to it. When an option is repeated, the
 * last value counts.
 */
#include "game/frontend/launch_options.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "game/level/level_progression.h"

namespace {

// Succeeds only if the whole text is one number that fits T: "12" passes, while "", "12x", "+12"
// and an overflowing value fail. An unsigned T also refuses "-1". After a failure out may still
// have changed, as "12x" stores 12 before the stray letter is noticed, so callers must use it only
// on true.
template <class T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end) return false;
    // from_chars reads "nan" and "inf", which no time or count can be.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The range is tested only after the number has been read, and both ends are included.
bool parse_level(const std::string& text, int& out) {
    return parse_number(text, out) && out >= 1 && out <= LevelProgression::kMaxLevel;
}

// Shared by the messages for map, --level and --dev-level, so they name the same limit that
// parse_level applies.
std::string level_range() {
    return "a level number from 1 to " + std::to_string(LevelProgression::kMaxLevel);
}

}  // namespace

LaunchOptions& LaunchOptions::Current() {
    static LaunchOptions options;
    return options;
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions o;
    size_t i = 0;
    // Moves i on to the value, and the loop's own i++ then steps past it. With "--seed" at index 3
    // it returns args[4] and the loop goes on at 5. The next argument is taken whatever it looks
    // like, so "--scene --headless" names a scene "--headless". Null means that the list has ended
    // and error is already set.
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // The word counts only as the first argument; anywhere later it is an unknown option. Parsing
    // goes on at index 2, so options such as --touch may follow the level.
    if (!args.empty() && args[0] == "map") {
        int level = 0;
        if (args.size() < 2 || !parse_level(args[1], level)) {
            error = "map needs " + level_range();
            return std::nullopt;
        }
        o.map_level = level;
        // Printing a map needs no window, so the headless option is implied.
        o.headless = true;
        i = 2;
    }
    for (; i < args.size(); i++) {
        const std::string& a = args[i];
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--touch")
            o.touch = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--report")
            o.report = true;
        else if (a == "--frame-stats")
            o.frame_stats = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--scene" || a == "--data-dir" || a == "--screenshot") {
            // These three take any text, even an empty one; the conditional below yields a
            // reference to the member that receives it.
            const std::string* v = value(a);
            if (!v) return std::nullopt;
            (a == "--scene" ? o.scene : a == "--data-dir" ? o.data_dir : o.screenshot) = *v;
        } else if (a == "--seconds" || a == "--after-seconds") {
            const std::string* v = value(a);
            double s = 0;
            if (!v) return std::nullopt;
            // Zero is accepted; negative, infinite and unreadable values are not.
            if (!parse_number(*v, s) || s < 0) {
                error = a + " needs a finite number of seconds from 0";
                return std::nullopt;
            }
            if (a == "--seconds")
                o.seconds = s;
            else
                o.after_seconds = s;
        } else if (a == "--window-size") {
            const std::string* v = value(a);
            if (!v) return std::nullopt;
            // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
            // "720x2", which isn't a number and is refused. Both sides must lie from 64 to 16384,
            // ends included.
            size_t x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parse_number(v->substr(0, x), w) ||
                !parse_number(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window-size needs WIDTHxHEIGHT in pixels, such as 1280x720";
                return std::nullopt;
            }
            o.window_width = w;
            o.window_height = h;
        } else if (a == "--level") {
            const std::string* v = value(a);
            int n = 0;
            if (!v) return std::nullopt;
            if (!parse_level(*v, n)) {
                error = "--level needs " + level_range();
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--dev-level") {
            const std::string* v = value(a);
            int n = 0;
            if (!v) return std::nullopt;
            if (!parse_level(*v, n)) {
                error = "--dev-level needs " + level_range();
                return std::nullopt;
            }
            o.dev_level = n;
        } else if (a == "--map") {
            const std::string* v = value(a);
            if (!v) return std::nullopt;
            o.map_file = *v;
        } else if (a == "--until-level") {
            const std::string* v = value(a);
            int n = 0;
            if (!v) return std::nullopt;
            // Unlike --level this has no upper limit. Zero is refused because the field's default
            // of 0 already means stopping after the first level.
            if (!parse_number(*v, n) || n < 1) {
                error = "--until-level needs a level number from 1";
                return std::nullopt;
            }
            o.until_level = n;
        } else if (a == "--seed") {
            const std::string* v = value(a);
            // Read at the full width of the seed field, so large seeds aren't cut short and
            // negative ones are refused.
            unsigned long long n = 0;
            if (!v) return std::nullopt;
            if (!parse_number(*v, n)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
            o.seed = n;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Conflicts are checked after the loop so that the order of the options doesn't matter.
    if (o.level && o.dev_level) {
        error = "--level and --dev-level exclude each other";
        return std::nullopt;
    }
    if (o.windowed && o.fullscreen) {
        error = "--windowed and --fullscreen exclude each other";
        return std::nullopt;
    }
    return o;
}

// The defaults quoted in the text (3 seconds, 1280x720) repeat the initial values of the struct's
// fields, and an option added to Parse needs its own line here, as nothing ties the two together.
std::string LaunchOptions::Usage() {
    return "usage: hoardwick [options]\n"
           "       hoardwick map LEVEL [--touch]   print the store of a level as a map file\n"
           "\n"
           "  --headless            run without a window or sound, on a virtual clock\n"
           "  --scene NAME          open this scene instead of the start-up scene\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --level N             open level N as a normal run\n"
           "  --dev-level N         open level N as a development start (store editor shown)\n"
           "  --map FILE            play the store of a map file instead of generated ones\n"
           "  --autopilot           press the buttons to go on and play each level\n"
           "  --until-level N       with --autopilot: go on from level to level until level N\n"
           "                        has been played (default: stop after the first level)\n"
           "  --report              print a JSON line when a level ends and at exit\n"
           "  --frame-stats         add frame times, draw calls, peak memory and the time to\n"
           "                        the first frame to --report\n"
           "  --seed N              seed the global random source\n"
           "  --data-dir DIR        keep preferences and saves in DIR\n"
           "  --windowed            start in a window\n"
           "  --fullscreen          start full screen\n"
           "  --touch               behave as on a touch device\n"
           "  --screenshot FILE     write a PNG of the frame at --after-seconds S and exit\n"
           "  --after-seconds S     game time of the screenshot (default 3)\n"
           "  --window-size WxH     window size in pixels (default 1280x720)\n"
           "  --version             print the version\n"
           "  --help                print this help\n";
}
