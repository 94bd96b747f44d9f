#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hw {

// A whole file read without exceptions: the bytes, or words saying why not, ready for a log
// line after the file's name ("is a folder, not a file", "is larger than 33554432 bytes").
struct FileBytes {
    std::optional<std::string> bytes;
    std::string problem;
};

// Refuses anything but a regular file of at most max_bytes (a link is followed), before
// reading or allocating.
FileBytes read_file_checked(const std::filesystem::path& path, std::uintmax_t max_bytes);

// Why `path` cannot be read as a file, or empty when it is a regular file (or missing, which
// the caller tells apart with `exists`).
std::string not_a_file_problem(const std::filesystem::path& path);

}  // namespace hw
