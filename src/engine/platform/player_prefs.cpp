#include "engine/platform/player_prefs.h"

#include <chrono>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/file_bytes.h"
#include "engine/platform/save_queue.h"

namespace hw {
namespace {

std::unique_ptr<PlayerPrefs>& instance_slot() {
    static std::unique_ptr<PlayerPrefs> instance;
    return instance;
}

// A store is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxPrefsBytes = 16u << 20;

std::filesystem::path backup_of(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

bool path_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Names what a damaged file held that the store no longer has; keys only, values stay private.
void log_dropped(const PrefMap& damaged, const PrefMap& kept) {
    std::string names;
    size_t dropped = 0;
    for (const auto& [key, value] : damaged) {
        auto it = kept.find(key);
        if (it != kept.end() && it->second == value) continue;
        if (++dropped <= 20) names += (dropped > 1 ? ", \"" : "\"") + key + "\"";
    }
    if (damaged.empty()) {
        log::warning("Nothing could be read from the damaged preference file");
        return;
    }
    if (dropped == 0) {
        log::warning("Every preference read from the damaged file was kept");
        return;
    }
    if (dropped > 20) names += ", ...";
    log::warning("Dropped " + std::to_string(dropped) +
                 " preference(s) read from the damaged file: " + names);
}

}  // namespace

// What the saves of one store came to, written by the thread that makes them.
struct PlayerPrefs::SaveStatus {
    std::mutex mutex;
    std::string problem;
    bool notice_pending = false;
};

PlayerPrefs::PlayerPrefs(std::filesystem::path file)
    : file_(std::move(file)), status_(std::make_shared<SaveStatus>()) {
    Load();
}

PlayerPrefs& PlayerPrefs::Instance() {
    auto& slot = instance_slot();
    if (!slot) slot = std::make_unique<PlayerPrefs>(data_dir() / "prefs.txt");
    return *slot;
}

void PlayerPrefs::ResetInstance() {
    instance_slot().reset();
}

std::filesystem::path PlayerPrefs::backup_file() const {
    return backup_of(file_);
}

void PlayerPrefs::SetAsideDamaged(const std::filesystem::path& path, const std::string& reason) {
    // Numbered names first; once those run out a name from the clock, so that a damaged file
    // is never left where the next save would overwrite it.
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path aside = path;
        aside +=
            ".damaged-" +
            (n < 1000
                 ? std::to_string(n)
                 : std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) break;
        log::warning("Preference file " + path.string() + " " + reason + "; set aside as " +
                     aside.string());
        return;
    }
    log::warning("Preference file " + path.string() + " " + reason + " and could not be set aside" +
                 (ec ? " (" + ec.message() + ")" : std::string()));
}

void PlayerPrefs::CleanTemporaryFiles() {
    // What an interrupted save left: removed when it is a file, set aside when something else
    // (a folder) stands in the way of every later save.
    for (const std::filesystem::path& owner : {file_, backup_file()}) {
        const std::filesystem::path tmp = atomic_temp_path(owner);
        if (!remove_unfinished_save(owner, "preference save"))
            SetAsideDamaged(tmp, not_a_file_problem(tmp) + ", in the way of saving");
    }
}

void PlayerPrefs::Load() {
    // A save still on its way is what this reads.
    SaveQueue::Finish();
    prefs_.clear();
    CleanTemporaryFiles();

    std::optional<PrefsParse> damaged;
    FileBytes current = read_file_checked(file_, kMaxPrefsBytes);
    if (current.bytes) {
        PrefsParse parsed = parse_prefs(*current.bytes);
        if (parsed.ok()) {
            prefs_ = std::move(parsed.prefs);
            return;
        }
        SetAsideDamaged(file_, "is damaged (" + parsed.error + ")");
        damaged = std::move(parsed);
    } else if (current.problem != "is missing") {
        // A folder, a pipe or a device in its place: set aside so that saves can work again.
        SetAsideDamaged(file_, current.problem);
    } else if (path_exists(backup_file())) {
        log::warning("Preference file " + file_.string() + " is missing; trying its backup");
    } else {
        return;  // a first run
    }

    const std::filesystem::path bak = backup_file();
    FileBytes backup = read_file_checked(bak, kMaxPrefsBytes);
    if (backup.bytes) {
        PrefsParse parsed = parse_prefs(*backup.bytes);
        if (parsed.ok()) {
            prefs_ = std::move(parsed.prefs);
            log::warning("Preferences restored from the backup " + bak.string() + " (" +
                         std::to_string(prefs_.size()) + " entries)");
        } else {
            SetAsideDamaged(bak, "is damaged (" + parsed.error + ")");
            log::warning("Preferences start empty: the backup is damaged too");
        }
    } else {
        log::warning(backup.problem == "is missing"
                         ? std::string("Preferences start empty: there is no backup")
                         : "Preferences start empty: the backup " + bak.string() + " " +
                               backup.problem);
    }
    if (!damaged) return;
    if (damaged->cut) {
        // Every whole line of a cut file was written after the backup: those entries win.
        for (auto& [key, value] : damaged->prefs) prefs_.insert_or_assign(key, value);
        log::warning("Kept the " + std::to_string(damaged->prefs.size()) +
                     " whole entries of the cut preference file over the backup's");
        return;
    }
    log_dropped(damaged->prefs, prefs_);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    prefs_.insert_or_assign(std::string(key), value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    prefs_.insert_or_assign(std::string(key), value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    prefs_.insert_or_assign(std::string(key), std::string(value));
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) const {
    auto it = prefs_.find(key);
    if (it == prefs_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) const {
    auto it = prefs_.find(key);
    if (it == prefs_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = prefs_.find(key);
    if (it == prefs_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    return prefs_.find(key) != prefs_.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = prefs_.find(key);
    if (it != prefs_.end()) prefs_.erase(it);
}

void PlayerPrefs::DeleteAll() {
    prefs_.clear();
}

PlayerPrefs::SaveBatch::~SaveBatch() {
    if (--prefs_.batch_depth_ > 0 || !prefs_.batch_saves_) return;
    prefs_.batch_saves_ = false;
    prefs_.Save();
}

bool PlayerPrefs::Write(const std::filesystem::path& file, const std::string& text,
                        SaveStatus& status) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string problem;
    // The file on disk becomes the backup, but only while it is sound and differs from the new one.
    if (std::optional<std::string> current = read_file_bytes(file)) {
        if (*current != text && parse_prefs(*current).ok())
            write_backup_file(backup_of(file), *current, &problem);
    }
    const bool written = write_file_atomically(file, text, &problem);
    std::lock_guard lock(status.mutex);
    if (written) {
        if (!status.problem.empty()) log::info("Preferences are saved again in " + file.string());
        status.problem.clear();
        return true;
    }
    // A folder that cannot be written stays so: said once, not at every save.
    if (status.problem.empty()) {
        log::warning(problem + "; progress will not be kept until this is fixed");
        status.notice_pending = true;
    }
    status.problem = problem;
    return false;
}

bool PlayerPrefs::Save() {
    if (batch_depth_ > 0) {
        batch_saves_ = true;
        return true;
    }
    std::string text = encode_prefs(prefs_);
    // Nothing changed since the last save: the disk already holds it, and each save waits for
    // the disk twice.
    if (saved_ && text == saved_text_ && save_problem().empty()) return true;
    if (!SaveQueue::InBackground()) {
        if (!Write(file_, text, *status_)) return false;
        saved_text_ = std::move(text);
        saved_ = true;
        return true;
    }
    saved_text_ = text;
    saved_ = true;
    SaveQueue::Run(file_, [file = file_, text = std::move(text), status = status_] {
        Write(file, text, *status);
    });
    return save_problem().empty();
}

bool PlayerPrefs::TakeSaveNotice() {
    std::lock_guard lock(status_->mutex);
    const bool pending = status_->notice_pending;
    status_->notice_pending = false;
    return pending;
}

std::string PlayerPrefs::save_problem() const {
    std::lock_guard lock(status_->mutex);
    return status_->problem;
}

}  // namespace hw
