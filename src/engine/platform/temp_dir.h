#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace hw {

// A fresh folder of its own under the system's temporary directory, removed with everything in
// it. When none can be made (logged), the path is empty and nothing is removed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Whole files, for the tests and tools that fill a folder: the parents are made as needed.
    static void write(const std::filesystem::path& file, std::string_view bytes);
    static std::string read(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
};

}  // namespace hw
