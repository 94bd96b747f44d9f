/*
 * Turns a finished store and the facts about its level into one text. Level, start, colours, rolls
 * and enemies become lines that begin with '#', then come the start cell and the cell list between
 * [Cells] and [EndCells]. Write builds the string from top to bottom and uses the small helpers
 * for numbers, colours and directions. No state is kept between calls.
 */
#include "game/mapgen/store_dump_writer.h"

#include <algorithm>
#include <cmath>

namespace {
void Append(std::string& out, int v) {
    out += std::to_string(v);
}

// NaN is caught first because clamp would pass it through and converting it to int is undefined.
// For example 0.5 becomes 127.5 and then 128.
int Channel(float c) {
    if (std::isnan(c)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::string StoreDumpWriter::HexColour(glm::vec3 colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "#";
    for (int i = 0; i < 3; i++) {
        int v = Channel(colour[i]);
        // v is 0 to 255, so both halves stay inside the 16 digits; 200 gives C, then 8.
        hex += kDigits[v >> 4];
        hex += kDigits[v & 15];
    }
    return hex;
}

std::string_view StoreDumpWriter::DirectionName(start_direction d) {
    switch (d) {
        case start_direction::forward:
            return "forward";
        case start_direction::down:
            return "down";
        case start_direction::left:
            return "left";
        case start_direction::right:
            return "right";
    }
    // Reached only when d holds a value outside the four enumerators.
    return "forward";
}

std::string StoreDumpWriter::Write(const StoreDump& d, const MapGrid& grid) {
    std::string out;
    out.reserve(16 * 1024);
    out += "# level ";
    Append(out, d.level);
    out += "\n# difficulty ";
    out += DifficultyCode(d.store_difficulty).value_or("easy");
    out += "\n# start ";
    Append(out, d.players_origin_x);
    out += ' ';
    Append(out, d.players_origin_z);
    out += ' ';
    out += DirectionName(d.start_direction_t);
    out += "\n# tries ";
    Append(out, d.tries);
    const ColorSchemeHolder& c = d.colours;
    const std::pair<const char*, glm::vec4> colours[] = {
        {"wall_col", c.wall_col},
        {"wall_baseboard_col", c.wall_baseboard_col},
        {"camera_bg_col", c.camera_bg_col},
        {"style1_floor", c.style1_floor},
        {"style1_grout", c.style1_grout},
        {"style1_decorativeMain", c.style1_decorativeMain},
        {"style1_decorativeAccent", c.style1_decorativeAccent},
        {"style2_decorativeMain", c.style2_decorativeMain},
        {"style2_decorativeAccent", c.style2_decorativeAccent},
    };
    out += "\n# colours";
    for (const auto& [name, colour] : colours) {
        out += ' ';
        out += name;
        out += '=';
        // The conversion to vec3 drops alpha, so the dump holds colour only.
        out += HexColour(glm::vec3(colour));
    }
    out += "\n# collect_required ";
    Append(out, d.collect_required);
    out += '\n';
    for (const RollSpot& r : d.rolls) {
        out += "# roll ";
        // PlaceRolls stores whole cell numbers as floats, so for its spots the cast loses nothing.
        Append(out, static_cast<int>(r.position.x));
        out += ' ';
        Append(out, static_cast<int>(r.position.z));
        out += r.is_gold ? " gold\n" : " plain\n";
    }
    for (glm::ivec2 b : d.bosses) {
        out += "# boss ";
        Append(out, b.x);
        out += ' ';
        Append(out, b.y);
        out += '\n';
    }
    for (glm::ivec2 m : d.minions) {
        out += "# minion ";
        Append(out, m.x);
        out += ' ';
        Append(out, m.y);
        out += '\n';
    }
    // Repeats the start cell outside the comment header, where a reader that skips '#' lines still
    // finds it.
    out += "PlayerOrigin=";
    Append(out, d.players_origin_x);
    out += ' ';
    Append(out, d.players_origin_z);
    out += "\n[Cells]\n";
    for (int x = 0; x < grid.width(); x++) {
        for (int z = 0; z < grid.height(); z++) {
            const position_contents& cell = grid.at(x, z);
            // Left-out cells mean index 0 at rotation 0. An empty cell with another rotation is
            // still written, so that the grid survives a round trip.
            if (cell == position_contents(0, 0)) continue;
            Append(out, x);
            out += ' ';
            Append(out, z);
            out += ' ';
            Append(out, cell.obj_index);
            out += ' ';
            // The rotation is a uint8_t; passing it through Append's int prints digits, where +=
            // would add a raw character.
            Append(out, cell.obj_rotation);
            out += '\n';
        }
    }
    out += "[EndCells]\n";
    return out;
}
