#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Store posters drawn before, by what they were drawn from: the last few in memory for the run
// (a retried level), and on disk between runs, so that a level start draws its poster once per
// version of the layout, the fonts and the pictures. An entry on disk carries its recipe's key
// and a checksum of its pixels: one that is damaged, cut short or drawn from something else is
// never served, but drawn again and replaced.
class StorePosterCache {
public:
    using Pixels = std::vector<uint8_t>;

    // The folder of the entries on disk; empty (the default) keeps posters in memory only.
    static void SetFolder(std::filesystem::path folder);
    // The poster drawn from `recipe` (width x height RGBA), or null when none is kept.
    static std::shared_ptr<const Pixels> Find(const std::string& recipe, int width, int height);
    static void Keep(const std::string& recipe, int width, int height,
                     std::shared_ptr<const Pixels> pixels);
    // Where the entry for the recipe lives on disk (tests damage it); empty without a folder.
    static std::filesystem::path EntryPath(const std::string& recipe);
    // Size and time of change of an asset file, for recipes: a changed file is another recipe.
    static std::string FileStamp(const std::filesystem::path& file);
    // Forgets the posters in memory and the folder.
    static void Reset();
};
