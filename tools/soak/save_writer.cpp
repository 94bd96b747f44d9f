// The save half of the kill-during-save soak (tools/soak/kill_saves.sh). Saves the preference
// store and the unlocked-items file over and over, one step more each time, and prints each
// step once both files are saved; the script kills it at random moments. With --check it loads
// the folder as the game would and fails when a file is torn, damaged or has lost a step that
// was printed; else it prints the step the files hold.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/cosmetics/unlock_store.h"

namespace {

std::string Key(int step) {
    return UnlockStore::UnlockKey("soak item " + std::to_string(step), step % 7);
}

int Check(const std::filesystem::path& dir, int printed) {
    hw::log::Capture log;
    hw::PlayerPrefs prefs(dir / "prefs.txt");
    UnlockStore unlocked;
    unlocked.Load(dir / "unlocked.txt");
    const int step = prefs.GetInt("step");
    int missing = 0;
    for (int s = 1; s <= printed; s++)
        if (!unlocked.Contains(Key(s))) missing++;
    const bool damaged = log.contains("damaged") || log.contains("set aside");
    const bool ok = step >= printed && step <= printed + 1 && missing == 0 && !damaged &&
                    (step == 0 || prefs.GetString("padding").size() == 4000);
    if (!ok) {
        std::printf("FAIL printed %d, store step %d, %d unlocked items missing, damaged %d\n",
                    printed, step, missing, damaged ? 1 : 0);
        for (const auto& line : log.lines()) std::printf("  log: %s\n", line.text.c_str());
        return 1;
    }
    std::printf("%d\n", step);  // where the next run goes on from
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: hw_save_writer DIR | hw_save_writer --check DIR PRINTED\n");
        return 2;
    }
    hw::log::set_quiet(true);
    if (std::string(argv[1]) == "--check" && argc == 4) return Check(argv[2], std::atoi(argv[3]));
    const std::filesystem::path dir = argv[1];
    hw::PlayerPrefs prefs(dir / "prefs.txt");
    UnlockStore unlocked;
    unlocked.Load(dir / "unlocked.txt");
    const std::string padding(4000, 'p');
    for (int step = prefs.GetInt("step") + 1;; step++) {
        prefs.SetInt("step", step);
        prefs.SetString("padding", padding);
        unlocked.Add(Key(step), step);
        // The item first: a step cut between the two saves is done again from the store's step.
        if (!unlocked.Save(dir / "unlocked.txt") || !prefs.Save()) return 1;
        std::printf("%d\n", step);
        std::fflush(stdout);
    }
}
