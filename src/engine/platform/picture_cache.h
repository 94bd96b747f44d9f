#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hw {

// Pictures the game draws itself (store posters, vector pictures at their pixel size), kept by
// what they were drawn from: on disk between runs, so that a start draws each once per version
// of its sources, and the last few asked to be remembered in memory for the run. An entry on
// disk carries its recipe's key and a checksum of its pixels: one that is damaged, cut short or
// drawn from something else is never served, but drawn again and replaced.
class PictureCache {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // The folder of the entries on disk; empty (the default) keeps nothing there.
    static void SetFolder(std::filesystem::path folder);

    // Pictures remembered for the run (what a retry needs again), the last few:
    // the picture drawn from `recipe`, from memory or else read from disk and then remembered,
    // or null when none is kept.
    static std::shared_ptr<const Picture> Find(const std::string& recipe);
    // Keeps a picture on disk and remembers it.
    static void Keep(const std::string& recipe, std::shared_ptr<const Picture> picture);

    // Pictures the caller keeps itself, on disk only: read as the caller's own, not copied.
    static std::optional<Picture> Read(const std::string& recipe);
    static void Write(const std::string& recipe, const Picture& picture);

    // Where the entry for the recipe lives on disk (tests damage it); empty without a folder.
    static std::filesystem::path EntryPath(const std::string& recipe);
    // Size and time of change of a source file, for recipes: a changed file is another recipe.
    static std::string FileStamp(const std::filesystem::path& file);
    // Forgets the pictures in memory and the folder.
    static void Reset();
};

}  // namespace hw
