#pragma once
#include <filesystem>
#include <functional>

namespace hw {

// Saves made on a thread of their own, one after another in the order they were asked for, so
// that the game never waits for the disk: a save's flushes take milliseconds, and far longer
// while other programs write. A save asked for while one of the same file still waits its turn
// replaces it: the newer one holds everything the older would have written. Off by default, so
// each save is made at once in the caller's thread; the game turns it on. Whatever is queued
// is still saved when the process ends normally.
class SaveQueue {
public:
    static void SetInBackground(bool on);
    static bool InBackground();
    // Makes `save`, which writes `file`, now or on the saving thread.
    static void Run(const std::filesystem::path& file, std::function<void()> save);
    // Returns once every save asked for so far is made; at once when called from a save.
    static void Finish();
};

}  // namespace hw
