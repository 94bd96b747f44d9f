/*
 * Writes a level's outcome to standard output as one line of JSON. LevelReporter decides when:
 * update prints once the level is finished, and PrintAtExit covers a run that stops before that.
 * Both take the text from LevelReportLine, which reads the current GameController. The EndPrinted
 * flag is static, so it outlives any one reporter and must be cleared for each new level, which
 * awake does.
 */
#include "game/command_line/level_reporter.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/render/frame_stats.h"
#include "game/consent/consent_report.h"
#include "game/level/difficulty.h"
#include "game/level/game_controller.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/scenes/boss_scene_parts.h"

namespace {

// With no default case, a value outside the enum falls through to the question mark.
std::string_view StatusName(level_status s) {
    switch (s) {
        case level_status::not_started_yet:
            return "not_started_yet";
        case level_status::RUNNING:
            return "RUNNING";
        case level_status::finished:
            return "finished";
    }
    return "?";
}

// The kind comes first, then its number, as in "lore 3"; a boss has its name and then its repeat
// number.
std::string LevelStyleName(const LevelStyle& style) {
    switch (style.Type) {
        case LevelStyle::LevelStyleType::None:
            return "store";
        case LevelStyle::LevelStyleType::Character:
            return "character " + std::to_string(style.CharacterId);
        case LevelStyle::LevelStyleType::Lore:
            return "lore " + std::to_string(style.LoreId);
        case LevelStyle::LevelStyleType::Boss:
            return "boss " + style.BossName + " " + std::to_string(style.BossRepeatNumber);
    }
    return "?";
}

// Whether the level now loaded has printed its end: a line at exit would repeat it, counting
// what the shoppers did after the store closed.
bool& EndPrinted() {
    // Returned by reference, so callers set the flag by assigning to the call.
    static bool printed = false;
    return printed;
}

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Flushed at once, so a program reading the output through a pipe gets the line without
    // waiting for the buffer to fill.
    std::fflush(stdout);
}

}  // namespace

void LevelReporter::awake() {
    // The new level has not reported yet, whatever the one before it did.
    EndPrinted() = false;
}

void LevelReporter::update() {
    GameController* gc = GameController::Instance;
    if (EndPrinted() || !gc || gc->curr_level_status != level_status::finished) return;
    // Set before printing, as update runs again next frame while the status is still finished.
    EndPrinted() = true;
    if (auto line = LevelReportLine()) Print(*line);
}

// A level cut short is reported with the status it has at that moment, so a running one gives
// "RUNNING" and no "result" key.
void LevelReporter::PrintAtExit() {
    if (EndPrinted()) return;
    if (auto line = LevelReportLine()) Print(*line);
}

void LevelReporter::ResetStatics() {
    EndPrinted() = false;
}

std::optional<std::string> LevelReportLine() {
    GameController* gc = GameController::Instance;
    if (!gc) return std::nullopt;
    // This json type sorts its keys by name, so the order of the assignments below doesn't show in
    // the output.
    nlohmann::json j;
    j["level"] = GameController::level_number;
    j["difficulty"] = std::string(DifficultyCode(gc->store_difficulty).value_or("?"));
    j["collect_required"] = GameController::collect_required;
    j["collected_this_level"] = gc->collected_this_level;
    j["collected_this_level_gold"] = gc->collected_this_level_gold;
    j["shoppers_banked"] = gc->play_stats.shopper_banked_rolls;
    j["packs_knocked_out"] = gc->play_stats.packs_knocked_out;
    j["fly_offs"] = gc->play_stats.fly_offs;
    j["stuns"] = gc->play_stats.stuns;
    // Tells only whether the count was reached. Collecting 40 of 40 and then being devoured gives
    // true here but "failed" as the result.
    j["requirement_met"] = gc->collected_this_level >= GameController::collect_required;
    j["status"] = std::string(StatusName(gc->curr_level_status));
    // The key is left out while the level is unfinished, so a reader must allow for its absence.
    if (gc->curr_level_status == level_status::finished)
        j["result"] =
            gc->PlayerDevoured() || gc->collected_this_level < GameController::collect_required
                ? "failed"
                : "passed";
    j["level_style"] = LevelStyleName(
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC()));
    j["store_name"] = gc->store_name;
    j["store_motto"] = gc->store_motto;
    AddBossReport(j);
    // The whole "frame_stats" block is missing when no statistics are being gathered.
    if (const hw::FrameStats* stats = hw::FrameStats::current()) {
        const hw::FrameStats::Summary f = stats->summary();
        // Rounds to two decimals: 16.6667 becomes 1666.67, then 1667, then 16.67.
        auto hundredths = [](double v) { return std::nearbyint(v * 100.0) / 100.0; };
        j["frame_stats"] = {{"frames", f.frames},
                            {"median_ms", hundredths(f.median_ms)},
                            {"p99_ms", hundredths(f.p99_ms)},
                            {"max_ms", hundredths(f.max_ms)},
                            {"over_50ms", f.over_50ms},
                            {"over_50ms_after_first_second", f.over_50ms_after_first_second},
                            {"max_draw_calls", f.max_draw_calls},
                            {"peak_resident_mb", hundredths(f.peak_resident_mb)},
                            {"first_frame_ms", hundredths(f.first_frame_ms)}};
    }
    AddConsentReport(j);
    // Called without an indent, dump puts everything on a single line, which keeps the report to
    // one line per level.
    return j.dump();
}
