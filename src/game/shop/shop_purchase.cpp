/*
 * Takes a price from an integer preference and unlocks the bought items, with a journal file as
 * the link between the two. Spend settles a leftover journal, writes a new one and hands the
 * record to Apply, which unlocks, then pays, then deletes the journal. FinishInterrupted reads the
 * file back through Parse and enters the same Apply, so both paths share one set of checks against
 * work already done. Format and Parse must change together, since one reads what the other wrote.
 */
#include "game/shop/shop_purchase.h"

#include <charconv>
#include <system_error>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/save_queue.h"
#include "game/cosmetics/skins_control.h"

namespace {

// The hook is a local static, built on first use, so it needs no set-up order. It starts empty,
// and Step then does nothing.
std::function<void(std::string_view)>& StepHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

void Step(std::string_view name) {
    if (StepHook()) StepHook()(name);
}

// Succeeds only when the whole field is a number that fits the type: "12" passes, while "12x", "
// 12" and an empty field fail.
template <class T>
bool Number(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Gives one field more than there are bars, keeping empty ones: "a||b" gives "a", "" and "b". The
// fields are views into the line, so they must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t begin = 0;
    for (size_t bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|', begin)) {
        out.push_back(line.substr(begin, bar - begin));
        begin = bar + 1;
    }
    out.push_back(line.substr(begin));
    return out;
}

// Gives the items and sets the balance, each only as far as it is not done yet.
void Apply(const ShopPurchase::Record& r) {
    SkinsControl::Initialize();
    bool gave = false;
    for (const auto& [key, variant] : r.items) {
        if (SkinsControl::IsUnlocked(key, variant)) continue;
        SkinsControl::UnlockEquipmentSpecificVariant(key, variant);
        gave = true;
    }
    if (gave) Step("unlocks saved");
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    const int now = prefs.GetInt(r.currency);
    // With a payment from 50 to 30, a reading of 50 means it is still due and 30 means it was
    // already made. Another value belongs to neither state, so it is only logged.
    if (now == r.before) {
        prefs.SetInt(r.currency, r.after);
        prefs.Save();
        Step("prefs saved");
    } else if (now != r.after) {
        hw::log::warning("Purchase journal: \"" + r.currency + "\" reads " + std::to_string(now) +
                         ", neither " + std::to_string(r.before) + " nor " +
                         std::to_string(r.after) + "; left as it is");
    }
    // The journal goes only once the payment is on disk, not merely queued for it.
    hw::SaveQueue::Finish();
    // With an error code the removal does not throw on failure.
    std::error_code ec;
    std::filesystem::remove(ShopPurchase::JournalPath(), ec);
}

}  // namespace

std::filesystem::path ShopPurchase::JournalPath() {
    return hw::data_dir() / "purchase_journal.txt";
}

void ShopPurchase::SetStepHookForTests(std::function<void(std::string_view)> hook) {
    StepHook() = std::move(hook);
}

// A payment of 20 from 50 gives "pay|name|50|30", then one item line per item, then "end". Texts
// go in unescaped, so the currency and keys must hold no bar or line break.
std::string ShopPurchase::Format(const Record& r) {
    std::string out =
        "pay|" + r.currency + "|" + std::to_string(r.before) + "|" + std::to_string(r.after) + "\n";
    for (const auto& [key, variant] : r.items)
        out += "item|" + key + "|" + std::to_string(variant) + "\n";
    out += "end\n";
    return out;
}

bool ShopPurchase::Parse(std::string_view text, Record& out) {
    Record r;
    bool paid = false, ended = false;
    hw::LineReader lines(text);
    while (auto line = lines.next()) {
        // The end line must be the last one; together with the check after the loop this refuses a
        // text that was cut short or continued.
        if (ended) return false;
        const std::vector<std::string_view> f = Fields(*line);
        if (f.size() == 4 && f[0] == "pay" && !paid) {
            r.currency = std::string(f[1]);
            if (r.currency.empty() || !Number(f[2], r.before) || !Number(f[3], r.after))
                return false;
            paid = true;
        } else if (f.size() == 3 && f[0] == "item" && paid && !f[1].empty()) {
            int32_t variant = 0;
            if (!Number(f[2], variant)) return false;
            r.items.emplace_back(std::string(f[1]), variant);
        } else if (f.size() == 1 && f[0] == "end" && paid) {
            ended = true;
        } else {
            return false;
        }
    }
    if (!ended) return false;
    // The caller's record changes only on success.
    out = std::move(r);
    return true;
}

bool ShopPurchase::Spend(std::string_view currency, int cost, const std::vector<Item>& items) {
    // An older journal has to be settled first: the new one takes the same path, and the balance
    // read below must already include the older payment.
    FinishInterrupted();
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    Record r;
    r.currency = std::string(currency);
    r.before = prefs.GetInt(currency);
    if (r.before < cost) return false;
    r.after = r.before - cost;
    r.items = items;
    Step("begin");
    if (std::string problem; !hw::write_file_atomically(JournalPath(), Format(r), &problem)) {
        hw::log::error("The purchase could not be recorded (" + problem + "); nothing was spent");
        return false;
    }
    Step("journal written");
    Apply(r);
    return true;
}

void ShopPurchase::FinishInterrupted() {
    std::optional<std::string> text = hw::read_file_bytes(JournalPath());
    if (!text) return;
    Record r;
    if (!Parse(*text, r)) {
        // Written atomically, so a journal that does not read is not ours to trust.
        hw::log::warning("Purchase journal " + hw::log::sanitize(JournalPath().string()) +
                         " does not read as a purchase; removed");
        std::error_code ec;
        std::filesystem::remove(JournalPath(), ec);
        return;
    }
    hw::log::info("Finishing a purchase that was interrupted");
    Apply(r);
}
