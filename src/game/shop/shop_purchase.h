#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Spending rolls or golden rolls on items, safe against a crash at any moment. The payment and
// the items are first written together to a journal; then the unlocked-items file and the
// preference store are saved and the journal is removed. A journal found at start-up is played
// again: items already owned stay as they are and the balance is set only while it still reads
// what it was before the payment, so a crash never loses a payment without its item and never
// gives an item twice for one payment.
class ShopPurchase {
public:
    using Item = std::pair<std::string, int32_t>;  // item key, variant id

    // Takes `cost` from the int preference `currency` and gives the items; false (nothing spent)
    // when the balance is below the cost.
    static bool Spend(std::string_view currency, int cost, const std::vector<Item>& items);
    // Completes a purchase a crash interrupted; nothing when there is no journal.
    static void FinishInterrupted();

    static std::filesystem::path JournalPath();
    // Tests stop the write at a named step to stand for a crash there.
    static void SetStepHookForTests(std::function<void(std::string_view step)> hook);

    // One purchase in the journal's text form, and back; false for a text that is not one.
    struct Record {
        std::string currency;
        int before = 0, after = 0;
        std::vector<Item> items;
    };
    static std::string Format(const Record& r);
    static bool Parse(std::string_view text, Record& out);
};
