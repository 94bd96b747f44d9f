#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"

// --report: the result line once, when the level ends.
class LevelReporter : public hw::ComponentOf<LevelReporter> {
public:
    void awake() override;
    void update() override;

    // The line at exit, for a level whose end was not printed (a run stopped mid-level).
    static void PrintAtExit();
    static void ResetStatics();
};

// One JSON line with the level's result, or nothing when no level is loaded.
std::optional<std::string> LevelReportLine();
