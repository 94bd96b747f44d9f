#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/prefs_file.h"

namespace hw {

// The persistent key-value store of ints, floats and strings. Changes live in memory until Save();
// a save replaces the file atomically and keeps the previous good file as `file` + ".bak". A
// damaged file found on load is renamed to `file` + ".damaged-N" and the store starts from the
// backup when that is sound, else empty, keeping the whole entries of a file that was only cut
// short; what was lost is logged. Main thread only; the saves themselves go through SaveQueue.
class PlayerPrefs {
public:
    explicit PlayerPrefs(std::filesystem::path file);

    // The process-wide store, loaded on first use from data_dir() / "prefs.txt".
    static PlayerPrefs& Instance();
    // Forgets the process-wide store without saving; the next Instance() loads it afresh.
    static void ResetInstance();

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A missing key, or one holding another type, gives the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store to disk; false when the file could not be replaced. The first failure
    // is logged and raises the save notice; later ones are quiet until a save works again. A
    // save of what the last one that worked wrote leaves the disk alone. When saves go in the
    // background the answer is what the saves made so far came to.
    bool Save();
    // Saves asked for while a batch lives are made once, when the outermost batch ends: steps
    // that each save and run one after another (a first start's defaults) wait for the disk
    // once. Such a Save() answers true; the batch's own save reports as usual.
    class SaveBatch {
    public:
        explicit SaveBatch(PlayerPrefs& prefs) : prefs_(prefs) { prefs_.batch_depth_++; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        PlayerPrefs& prefs_;
    };

    // True once after saving started failing: the game tells the player, once.
    bool TakeSaveNotice();
    // Why saves fail, or empty while they work.
    std::string save_problem() const;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backup_file() const;
    const PrefMap& entries() const { return prefs_; }

private:
    struct SaveStatus;
    // One save of the store's text to `file`, in whichever thread makes it.
    static bool Write(const std::filesystem::path& file, const std::string& text,
                      SaveStatus& status);
    void Load();
    void CleanTemporaryFiles();
    // Renames a damaged or misplaced file out of the way; `reason` follows its name in the log.
    void SetAsideDamaged(const std::filesystem::path& path, const std::string& reason);

    std::filesystem::path file_;
    PrefMap prefs_;
    std::shared_ptr<SaveStatus> status_;
    int batch_depth_ = 0;
    bool batch_saves_ = false;
    // What the last save that worked wrote, or that is on its way to the disk.
    std::string saved_text_;
    bool saved_ = false;
};

}  // namespace hw
