#include "engine/platform/save_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

class SaveQueueTest : public ::testing::Test {
protected:
    void SetUp() override { SaveQueue::SetInBackground(true); }
    void TearDown() override { SaveQueue::SetInBackground(false); }

    // A save that only notes that it was made, and on which thread.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            std::lock_guard lock(mutex);
            made.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }

    std::mutex mutex;
    std::vector<std::string> made;
    std::vector<std::thread::id> threads;
    TempDir dir;
};

// Saves are made in the order asked, off the caller's thread; a save of a file that still waits
// its turn at the end of the queue is replaced by the newer one, but never one with another
// file's save after it, which would put the two files on the disk in the wrong order.
TEST_F(SaveQueueTest, SavesAreMadeInOrderAndANewerSaveReplacesOneStillWaiting) {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    SaveQueue::Run(dir / "held", [this, opened] {
        opened.wait();
        Note("held")();
    });
    SaveQueue::Run(dir / "a", Note("a1"));
    SaveQueue::Run(dir / "a", Note("a2"));
    SaveQueue::Run(dir / "b", Note("b1"));
    SaveQueue::Run(dir / "a", Note("a3"));
    open.set_value();
    SaveQueue::Finish();
    EXPECT_EQ(made, (std::vector<std::string>{"held", "a2", "b1", "a3"}));
    for (const std::thread::id& id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

// A file written at once (the unlocked items, a purchase's journal) reaches the disk after every
// save asked for before it.
TEST_F(SaveQueueTest, AFileWrittenAtOnceWaitsForTheSavesBeforeIt) {
    SaveQueue::Run(dir / "prefs.txt", [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Note("prefs")();
    });
    ASSERT_TRUE(write_file_atomically(dir / "items.txt", "items"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(made, std::vector<std::string>{"prefs"});
}

TEST_F(SaveQueueTest, OutsideTheBackgroundASaveIsMadeAtOnceOnTheCallersThread) {
    SaveQueue::SetInBackground(false);
    SaveQueue::Run(dir / "a", Note("a"));
    ASSERT_EQ(made, std::vector<std::string>{"a"});
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
}

// The store's saves in the background: the newest text reaches the file, which a store read
// afresh sees, and a save that fails on the saving thread still warns once and raises the notice.
TEST_F(SaveQueueTest, TheStoreSavesInTheBackgroundAndStillReportsAFolderThatCannotBeWritten) {
    {
        PlayerPrefs prefs(dir / "prefs.txt");
        for (int level = 1; level <= 5; level++) {
            prefs.SetInt("curr_level", level);
            EXPECT_TRUE(prefs.Save());
        }
    }
    EXPECT_EQ(PlayerPrefs(dir / "prefs.txt").GetInt("curr_level"), 5);

    const std::filesystem::path blocked = dir / "blocked" / "prefs.txt";
    TempDir::write(dir / "blocked", "a file, not a folder");
    log::Capture capture;
    PlayerPrefs prefs(blocked);
    prefs.SetInt("curr_level", 2);
    prefs.Save();
    SaveQueue::Finish();
    EXPECT_EQ(capture.count("progress will not be kept"), 1u);
    EXPECT_TRUE(prefs.TakeSaveNotice());
    EXPECT_FALSE(prefs.Save());
    SaveQueue::Finish();
    EXPECT_EQ(capture.count("progress will not be kept"), 1u);
    std::filesystem::remove(dir / "blocked");
    prefs.SetInt("curr_level", 3);
    prefs.Save();
    SaveQueue::Finish();
    EXPECT_TRUE(prefs.save_problem().empty());
    EXPECT_EQ(PlayerPrefs(blocked).GetInt("curr_level"), 3);
}

}  // namespace
}  // namespace hw
