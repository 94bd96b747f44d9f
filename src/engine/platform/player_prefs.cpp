#include "engine/platform/player_prefs.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"

namespace hw {
namespace {

std::unique_ptr<PlayerPrefs>& instance_slot() {
    static std::unique_ptr<PlayerPrefs> instance;
    return instance;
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

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) {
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
    std::filesystem::path bak = file_;
    bak += ".bak";
    return bak;
}

void PlayerPrefs::SetAsideDamaged(const std::filesystem::path& path, const std::string& reason) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (path_exists(aside)) continue;
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec) break;
        log::warning("Preference file " + path.string() + " is damaged (" + reason +
                     "); set aside as " + aside.string());
        return;
    }
    log::warning("Preference file " + path.string() + " is damaged (" + reason +
                 ") and could not be set aside");
}

void PlayerPrefs::Load() {
    prefs_.clear();
    std::filesystem::path tmp = atomic_temp_path(file_);
    if (path_exists(tmp)) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        log::info("Removed an unfinished preference save " + tmp.string());
    }

    std::optional<PrefMap> damaged;
    if (std::optional<std::string> text = read_file_bytes(file_)) {
        PrefsParse parsed = parse_prefs(*text);
        if (parsed.ok()) {
            prefs_ = std::move(parsed.prefs);
            return;
        }
        SetAsideDamaged(file_, parsed.error);
        damaged = std::move(parsed.prefs);
    } else if (path_exists(backup_file())) {
        log::warning("Preference file " + file_.string() + " is missing; trying its backup");
    } else {
        return;  // a first run
    }

    const std::filesystem::path bak = backup_file();
    if (std::optional<std::string> text = read_file_bytes(bak)) {
        PrefsParse parsed = parse_prefs(*text);
        if (parsed.ok()) {
            prefs_ = std::move(parsed.prefs);
            log::warning("Preferences restored from the backup " + bak.string() + " (" +
                         std::to_string(prefs_.size()) + " entries)");
        } else {
            SetAsideDamaged(bak, parsed.error);
            log::warning("Preferences start empty: the backup is damaged too");
        }
    } else {
        log::warning("Preferences start empty: there is no backup");
    }
    if (damaged) log_dropped(*damaged, prefs_);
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

bool PlayerPrefs::Save() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const std::string text = encode_prefs(prefs_);
    // The file on disk becomes the backup, but only while it is sound and differs from the new one.
    if (std::optional<std::string> current = read_file_bytes(file_)) {
        if (*current != text && parse_prefs(*current).ok()) {
            write_file_atomically(backup_file(), *current);
        }
    }
    return write_file_atomically(file_, text);
}

}  // namespace hw
