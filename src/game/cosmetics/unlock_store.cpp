/*
 * Keeps the owned variants in memory and mirrors them to a text file. Load feeds the file's text
 * through Parse into Add, and Save writes what Format returns after turning the previous file into
 * the backup. The three containers move together: order_ fixes the line order, members_ rejects
 * duplicates and times_ holds only known times. Load can also write to disk, because a restored or
 * repaired store is saved at once.
 */
#include "game/cosmetics/unlock_store.h"

#include <chrono>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/cosmetics/cosmetics_text.h"

namespace {

// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// Keeps the damaged file for inspection under the first free ".damaged-N" name.
void SetAside(const std::filesystem::path& file, const std::string& reason) {
    // With ".damaged-1" and ".damaged-2" taken, the file becomes ".damaged-3". A failed rename
    // ends the search, since another number would hardly help.
    for (int n = 1; n < 1000; n++) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (Exists(aside)) continue;
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec) break;
        hw::log::warning("Unlocked-items file " + file.string() + " " + reason + "; set aside as " +
                         aside.string());
        return;
    }
    hw::log::warning("Unlocked-items file " + file.string() + " " + reason +
                     " and could not be set aside");
}

}  // namespace

std::string UnlockStore::UnlockKey(std::string_view key, int32_t variant) {
    // Key "hat" with variant 3 gives "hat|3", which is also how a file line begins, so Format can
    // write the stored key unchanged.
    return std::string(key) + "|" + std::to_string(variant);
}

int64_t UnlockStore::NowTicks() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // The ratio makes one tick 100 nanoseconds, so one second is 10,000,000 ticks; the epoch
    // offset then moves the start from 1970 to year 1.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
            since_epoch);
    return kUnixEpochTicks + ticks.count();
}

bool UnlockStore::Add(const std::string& unlock_key, int64_t time) {
    // Testing the set first keeps repeats out of order_, so size() and the saved lines count each
    // variant once.
    if (!members_.insert(unlock_key).second) return false;
    order_.push_back(unlock_key);
    // Zero stands for an unknown time and is not stored; Format then leaves the third field out.
    if (time != 0) times_[unlock_key] = time;
    return true;
}

int64_t UnlockStore::Time(const std::string& unlock_key) const {
    auto it = times_.find(unlock_key);
    return it == times_.end() ? 0 : it->second;
}

void UnlockStore::clear() {
    order_.clear();
    members_.clear();
    times_.clear();
}

size_t UnlockStore::Parse(std::string_view text) {
    size_t bad = 0;
    for (std::string_view raw : cosmetics_text::Lines(text)) {
        const std::string_view line = cosmetics_text::Trim(raw);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = cosmetics_text::Split(line, '|');
        const std::optional<int32_t> variant =
            fields.size() >= 2 ? cosmetics_text::ParseInt32(cosmetics_text::Trim(fields[1]))
                               : std::nullopt;
        // Without a readable variant there is nothing to own, so "hat" or "hat|x" adds nothing and
        // counts as one bad line.
        if (!variant) {
            bad++;
            continue;
        }
        int64_t time = 0;
        if (fields.size() >= 3) {
            if (std::optional<int64_t> t =
                    cosmetics_text::ParseInt64(cosmetics_text::Trim(fields[2]))) {
                time = *t;
            } else {
                // The variant is still added, with no time: "hat|2|abc" yields "hat|2" and one bad
                // line.
                bad++;
            }
        }
        // The key is rebuilt from the parsed number, so "hat| 2" and "hat|2" are the same variant.
        const std::string key = UnlockKey(fields[0], *variant);
        // A repeated line keeps the first one's time, unless only a later line has one.
        if (!Add(key, time) && time != 0 && Time(key) == 0) times_[key] = time;
    }
    return bad;
}

std::string UnlockStore::Format() const {
    std::string out;
    for (const std::string& key : order_) {
        out += key;
        if (int64_t t = Time(key); t != 0) out += "|" + std::to_string(t);
        out += '\n';
    }
    return out;
}

std::filesystem::path UnlockStore::BackupPath(const std::filesystem::path& file) {
    std::filesystem::path bak = file;
    bak += ".bak";
    return bak;
}

void UnlockStore::Load(const std::filesystem::path& file) {
    clear();
    const std::filesystem::path bak = BackupPath(file);
    // Leftovers of an interrupted save are cleared for both the file and its backup before
    // anything is read, because the later saves need those temporary names.
    for (const std::filesystem::path& owner : {file, bak})
        if (!hw::remove_unfinished_save(owner, "unlocked-items save"))
            SetAside(hw::atomic_temp_path(owner), "is not a file, in the way of saving");
    if (!Exists(file)) {
        if (!Exists(bak)) return;  // nothing owned yet
        if (std::optional<std::string> text = hw::read_file_bytes(bak)) {
            Parse(*text);
            hw::log::warning("Unlocked-items file " + file.string() + " is missing; restored " +
                             std::to_string(size()) + " variant(s) from its backup");
            Save(file);
        }
        return;
    }
    std::optional<std::string> text = hw::read_file_bytes(file);
    if (!text) {
        hw::log::error("Failed to load unlocked items: cannot read " + file.string());
        return;
    }
    const size_t bad = Parse(*text);
    if (bad == 0) return;
    // Moved away before the Save below, which then finds no current file and leaves the backup as
    // it is.
    SetAside(file, "is damaged (" + std::to_string(bad) + " unreadable line(s))");
    const size_t read = size();
    // Parse adds to what is already there, so times from the damaged file win and the backup only
    // fills gaps. With 8 variants read and 10 afterwards, the log says 8 kept and 2 more.
    if (std::optional<std::string> backup = hw::read_file_bytes(bak)) Parse(*backup);
    hw::log::warning("Unlocked items kept: " + std::to_string(read) + " from the damaged file, " +
                     std::to_string(size() - read) + " more from the backup");
    Save(file);
}

bool UnlockStore::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = Format();
    std::string problem;
    if (std::optional<std::string> current = hw::read_file_bytes(file)) {
        // A scratch store checks that the current file reads without a bad line before it may
        // replace the backup. Identical text is skipped, so saving twice in a row does not
        // overwrite the older backup with the present state.
        UnlockStore check;
        if (*current != text && check.Parse(*current) == 0)
            hw::write_backup_file(BackupPath(file), *current, &problem);
    }
    if (!hw::write_file_atomically(file, text, &problem)) {
        // A folder that cannot be written stays so: said once, not at every purchase.
        if (problem != save_problem_) hw::log::error("Failed to save unlocked items: " + problem);
        save_problem_ = problem;
        return false;
    }
    // Clearing the remembered problem lets the same fault be logged again if it returns after a
    // successful save.
    if (!save_problem_.empty()) hw::log::info("Unlocked items are saved again in " + file.string());
    save_problem_.clear();
    return true;
}
