/*
 * Turns map text into grid cells and a start cell, and moves such text to and from disk.
 * ReadMapFile returns the raw text without checking its format; LoadMap splits it into lines,
 * tracks whether it is inside the cell section and writes cells straight into the grid. A field
 * that does not parse throws, which LoadMap catches and answers with an empty grid, while lines of
 * the wrong shape are logged and skipped. The helpers return views into the text, so it must stay
 * alive until loading ends.
 */
#include "game/mapgen/map_saver_loader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/mapgen/store_map.h"

namespace {
constexpr std::string_view kWhite = " \t\r\n\v\f";

// Also strips the carriage return left when text with Windows line endings is split at newlines.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(kWhite);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kWhite);
    return s.substr(b, e - b + 1);
}

// Folds ASCII letters alone, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Returns at least one part, and neighbouring separators give empty parts: "3  4" with two spaces
// splits into "3", "" and "4".
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// A whole number with an optional sign and surrounding white space, within [lo, hi].
int64_t ParseInteger(std::string_view field, int64_t lo, int64_t hi, std::string_view what) {
    std::string_view t = Trim(field);
    // from_chars takes no leading plus, so it is removed here. "+-5" keeps its plus and is refused
    // as not a number.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The end check refuses trailing characters, as in "12x". A number too long for 64 bits passes
    // this test and is caught below through ec, because from_chars then leaves value at 0.
    if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size())
        throw std::runtime_error("'" + std::string(field) + "' is not a whole number");
    if (ec == std::errc::result_out_of_range || value < lo || value > hi)
        throw std::runtime_error("'" + std::string(field) + "' is out of range for " +
                                 std::string(what));
    return value;
}

// A real number in the invariant format, truncated toward zero to an int.
int ParseCoordinate(std::string_view field) {
    std::string_view t = Trim(field);
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw std::runtime_error("'" + std::string(field) + "' is not a number");
    // Dropping the fraction comes before the range test, so "-0.5" becomes cell 0. The test must
    // precede the cast, since converting a double outside the range of int is undefined.
    double truncated = std::trunc(value);
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        throw std::runtime_error("'" + std::string(field) + "' is out of range for a cell");
    return static_cast<int>(truncated);
}

std::string Int(int v) {
    return std::to_string(v);
}
}  // namespace

void MapSaverLoader::FillEmptyMap(MapGrid& map, int mapWidth, int mapHeight) {
    map.assign(mapWidth, mapHeight, position_contents(0, 0));
}

std::optional<std::filesystem::path> MapSaverLoader::SaveMap(std::string_view text,
                                                             const std::filesystem::path& folder) {
    std::error_code ec;
    // A failure here is not reported at once; it shows when the file below cannot be opened.
    std::filesystem::create_directories(folder, ec);
    // Takes the lowest free number, so with store_1 and store_3 present the next save is store_2.
    for (int n = 1; n <= 9999; n++) {
        const std::filesystem::path file = folder / ("store_" + Int(n) + ".txt");
        if (std::filesystem::exists(file, ec)) continue;
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so the one test below covers a failed open, a failed write
        // and a disk that fills up at the end.
        out.close();
        if (!out) {
            hw::log::warning("SaveMap: Could not write " + file.string());
            // Removes a partly written file, which would otherwise hold its number and look like a
            // finished store.
            std::filesystem::remove(file, ec);
            return std::nullopt;
        }
        hw::log::info("SaveMap: Saved the store to " + file.string());
        return file;
    }
    hw::log::warning("SaveMap: No free file name left in " + folder.string());
    return std::nullopt;
}

std::optional<std::string> MapSaverLoader::ReadMapFile(const std::filesystem::path& file,
                                                       std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "map file '" + file.string() + "' does not exist or is not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "map file '" + file.string() + "' cannot be read: " + ec.message();
        return std::nullopt;
    }
    // The size is checked before the buffer is allocated; exactly 1048576 bytes still pass.
    if (size > max_file_bytes) {
        error = "map file '" + file.string() + "' is too large (" + std::to_string(size) +
                " bytes; at most " + std::to_string(max_file_bytes) + ")";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Reading fewer bytes than the measured size sets the fail state, so a file that shrank
    // meanwhile is refused. An empty file succeeds and gives empty text, which LoadMap turns into
    // an empty map.
    if (!in) {
        error = "map file '" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    return text;
}

void MapSaverLoader::LoadMap(std::optional<std::string_view> textFile, MapGrid& map,
                             MapLevelContext& level) {
    const int map_w = StoreMap::map_w;
    // The grid must already be map_w by map_w. Otherwise the text is not read at all and the start
    // cell stays as it was.
    if (map.width() != map_w || map.height() != map_w) {
        hw::log::warning("LoadMap: The map array size does not match GameController dimensions (" +
                         Int(map_w) + "x" + Int(map_w) + ").");
        FillEmptyMap(map, map_w, map_w);
        return;
    }
    if (!textFile || Trim(*textFile).empty()) {
        hw::log::warning("LoadMap: textFile is null/empty. Using empty map.");
        FillEmptyMap(map, map_w, map_w);
        return;
    }

    // Cells the text does not mention stay empty, so nothing from an earlier map remains.
    FillEmptyMap(map, map_w, map_w);
    // The start cell changes only when the whole file reads.
    int origin_x = level.players_origin_x;
    int origin_z = level.players_origin_z;
    try {
        bool inCells = false;
        for (std::string_view raw : Split(*textFile, '\n')) {
            std::string_view line = Trim(raw);
            if (line.empty() || line[0] == '#') continue;
            if (EqualsIgnoreCase(line, "[Cells]")) {
                inCells = true;
                continue;
            }
            if (EqualsIgnoreCase(line, "[EndCells]")) {
                inCells = false;
                continue;
            }
            if (inCells) {
                std::vector<std::string_view> fields = Split(line, ' ');
                // A short line costs just that line, whereas a bad number throws and discards the
                // whole map. A doubled space does the latter, because the empty field fails to
                // parse. Fields after the fourth are ignored.
                if (fields.size() < 4) {
                    hw::log::warning("LoadMap: Malformed cell line: " + std::string(line));
                    continue;
                }
                // Writing the lower bound as -limit - 1 in 64 bits gives the smallest 32-bit value
                // without overflow.
                const int64_t limit = std::numeric_limits<int32_t>::max();
                int x = static_cast<int>(ParseInteger(fields[0], -limit - 1, limit, "x"));
                int z = static_cast<int>(ParseInteger(fields[1], -limit - 1, limit, "z"));
                auto index = static_cast<int32_t>(
                    ParseInteger(fields[2], -limit - 1, limit, "an object index"));
                auto rotation = static_cast<uint8_t>(ParseInteger(fields[3], 0, 255, "a rotation"));
                if (x >= 0 && x < map_w && z >= 0 && z < map_w) {
                    // Written at once, so a later line for the same cell replaces this one.
                    map.at(x, z) = position_contents(index, rotation);
                } else {
                    hw::log::warning("LoadMap: Out-of-bounds cell (" + Int(x) + "," + Int(z) +
                                     "), skipping.");
                }
                continue;
            }
            // Reached outside the cell section only. A PlayerOrigin line inside it is read as a
            // cell line and skipped for having too few fields.
            if (line.find('=') != std::string_view::npos) {
                std::vector<std::string_view> parts = Split(line, '=');
                if (parts.size() != 2) {
                    hw::log::info("LoadMap: Ignoring line outside [Cells] section: " +
                                  std::string(line));
                    continue;
                }
                std::string_view key = Trim(parts[0]);
                std::string_view value = Trim(parts[1]);
                if (EqualsIgnoreCase(key, "PlayerOrigin")) {
                    std::vector<std::string_view> xz = Split(value, ' ');
                    if (xz.size() != 2) {
                        hw::log::warning("LoadMap: PlayerOrigin line not in 'x z' format: " +
                                         std::string(value));
                        continue;
                    }
                    // Kept in locals so that a later parse error leaves level untouched. If the
                    // key appears more than once, the last valid line wins.
                    origin_x = ParseCoordinate(xz[0]);
                    origin_z = ParseCoordinate(xz[1]);
                } else {
                    hw::log::info("LoadMap: Unrecognized key='" + std::string(key) + "' value='" +
                                  std::string(value) + "'. Ignored.");
                }
                continue;
            }
            hw::log::info("LoadMap: Ignoring line outside [Cells] section: " + std::string(line));
        }
    } catch (const std::exception& e) {
        hw::log::warning(std::string("LoadMap: Error while parsing => ") + e.what() +
                         ". Using empty map.");
        // Wipes the cells written before the error, so a half-read store is not left behind.
        FillEmptyMap(map, map_w, map_w);
        return;
    }
    // A start cell outside the grid is refused without discarding the cells. When the text gives
    // no PlayerOrigin, the values from level are tested here and written back unchanged.
    if (origin_x < 0 || origin_x >= map_w || origin_z < 0 || origin_z >= map_w) {
        hw::log::warning("LoadMap: PlayerOrigin (" + Int(origin_x) + "," + Int(origin_z) +
                         ") is outside the store; keeping (" + Int(level.players_origin_x) + "," +
                         Int(level.players_origin_z) + ")");
    } else {
        level.players_origin_x = origin_x;
        level.players_origin_z = origin_z;
    }
    hw::log::info("LoadMap: Completed without exceptions.");
}
