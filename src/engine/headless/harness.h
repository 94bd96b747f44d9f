#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"

namespace hw {

// Drives the real loop without a screen for tests and headless runs: a fresh engine, a scene by
// name, and frames of a fixed virtual time.
class Harness {
public:
    // Each harness starts from fresh process state: engine, assets, preferences, settings and a
    // seeded global random source. Without a data folder it makes a temporary one of its own;
    // pass the folder of an earlier harness to see what it saved (a restart).
    explicit Harness(std::filesystem::path data_dir = {}, double frame_time = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // What every harness resets when it starts and ends: engine, asset loader, preferences,
    // settings, input, animation clips and audio, and the random source seeded with 1.
    static void reset_process_state();

    bool load(const std::string& scene_name);
    Scene& scene() { return engine().scene(); }

    void frames(int n);
    // Frames until at least this much more game time has passed.
    void seconds(double s);
    // Frames until this many more physics steps have run.
    void physics_steps(int n);
    // Frames until the condition holds or the time limit passes; true when it held.
    template <class Pred>
    bool run_until(Pred pred, double limit_seconds) {
        double end = engine().time() + limit_seconds;
        while (!pred()) {
            if (engine().time() >= end) return false;
            frames(1);
        }
        return true;
    }

    // The interface takes its pointers and keys from hw::Input (ScriptedInput) instead of only
    // from frames pushed to its event system.
    void live_input();

    // Presses the button on the named object, as a click would; false when there is none or it
    // does not take presses now.
    bool press_button(std::string_view object_name);
    // The text shown by the named object's text widget, or nothing.
    std::optional<std::string> text_of(std::string_view object_name) const;

    const log::Capture& logs() const { return logs_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }

private:
    double frame_time_;
    std::filesystem::path data_dir_;
    std::unique_ptr<TempDir> own_data_dir_;
    log::Capture logs_;
};

}  // namespace hw
