/*
 * Runs save callbacks either at once in the caller's thread or one at a time on a single worker.
 * Run chooses by the background flag; waiting jobs sit in a queue that add fills and the worker
 * drains under one mutex, while the callback itself runs unlocked. A thread-local flag marks the
 * worker, so that a save asked for from within a save runs directly and Finish called there does
 * not wait for itself.
 */
#include "engine/platform/save_queue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace hw {
namespace {

thread_local bool g_on_saving_thread = false;
std::atomic<bool> g_in_background{false};

class SavingThread {
public:
    SavingThread() = default;
    SavingThread(const SavingThread&) = delete;
    SavingThread& operator=(const SavingThread&) = delete;

    // The process ends: what is queued is saved first.
    ~SavingThread() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        work_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Made before the game opens libraries on other threads: making a thread waits for a
    // library another thread is loading.
    void start() {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }

    void add(const std::filesystem::path& file, std::function<void()> save) {
        std::lock_guard lock(mutex_);
        // Only the newest waiting job is compared, which keeps the order between files: A, A
        // becomes one job, but A, B, A stays three. A job the worker has already taken is out of
        // the queue and is not replaced.
        if (!queue_.empty() && queue_.back().file == file)
            queue_.back().save = std::move(save);
        else
            queue_.push_back({file, std::move(save)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        work_.notify_one();
    }

    void finish() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

private:
    struct Job {
        std::filesystem::path file;
        std::function<void()> save;
    };

    void run() {
        g_on_saving_thread = true;
        std::unique_lock lock(mutex_);
        while (true) {
            work_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            // The wait ends with an empty queue only when quit_ is set, so jobs still waiting at
            // the end are made before the thread returns.
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Set before unlocking: the queue may now be empty while its last job still runs, and
            // finish() must not return then.
            busy_ = true;
            lock.unlock();
            job.save();
            lock.lock();
            busy_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};

SavingThread& saving_thread() {
    static SavingThread thread;
    return thread;
}

}  // namespace

void SaveQueue::SetInBackground(bool on) {
    // Turning it off makes the queued saves before the flag drops, so a direct save that follows
    // cannot be overwritten by an older queued one.
    if (on)
        saving_thread().start();
    else
        Finish();
    g_in_background.store(on);
}

bool SaveQueue::InBackground() {
    return g_in_background.load();
}

void SaveQueue::Run(const std::filesystem::path& file, std::function<void()> save) {
    if (!InBackground() || g_on_saving_thread) {
        save();
        return;
    }
    saving_thread().add(file, std::move(save));
}

void SaveQueue::Finish() {
    if (g_on_saving_thread) return;
    saving_thread().finish();
}

}  // namespace hw
