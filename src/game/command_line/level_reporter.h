#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"

// --report: the result line once, when the level ends.
class LevelReporter : public hw::ComponentOf<LevelReporter> {
public:
    void update() override;

    // The line at exit, unless a level already printed this very line.
    static void PrintAtExit();
    static void ResetStatics();

private:
    bool printed_ = false;
};

// One JSON line with the level's result, or nothing when no level is loaded.
std::optional<std::string> LevelReportLine();
