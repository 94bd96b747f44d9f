#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Which item variants the player owns and when each was won: the unlocked-items file, one
// line "item key|variant id|time" per variant, the time in 100-nanosecond ticks since
// 1 January of year 1 (UTC), optional. Members keep their insertion order; nothing is removed.
class UnlockStore {
public:
    static std::string UnlockKey(std::string_view key, int32_t variant);
    // The current UTC time in ticks.
    static int64_t NowTicks();

    bool Contains(const std::string& unlock_key) const { return members_.count(unlock_key) > 0; }
    // False when it was there already (its first time stays).
    bool Add(const std::string& unlock_key, int64_t time);
    // 0 when none is known.
    int64_t Time(const std::string& unlock_key) const;
    const std::vector<std::string>& Keys() const { return order_; }
    size_t size() const { return order_.size(); }
    void clear();

    // Adds what the text holds; returns the number of lines that could not be read fully
    // (no key, a variant or a time that is no number).
    size_t Parse(std::string_view text);
    std::string Format() const;

    // Reads the file. A missing file leaves the store empty; so does one that cannot be read
    // (logged). A file with lines that cannot be read is set aside as file + ".damaged-N" and
    // its readable lines are kept, together with the variants of the backup (file + ".bak"), so
    // a damaged file never loses what the player owned; then the store is saved again.
    void Load(const std::filesystem::path& file);
    // Rewrites the whole file atomically; the file it replaces becomes the backup while it
    // reads cleanly. False on failure, logged as "Failed to save unlocked items: ..." once while
    // the same fault lasts.
    bool Save(const std::filesystem::path& file) const;

    static std::filesystem::path BackupPath(const std::filesystem::path& file);

private:
    std::vector<std::string> order_;
    std::set<std::string, std::less<>> members_;
    std::map<std::string, int64_t, std::less<>> times_;
    mutable std::string save_problem_;
};
