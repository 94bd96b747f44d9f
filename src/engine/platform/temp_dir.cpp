/*
 * Keeps a uniquely named temporary folder for as long as an object lives, and reads and writes
 * whole files.
 */
#include "engine/platform/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace hw {

TempDir::TempDir() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern =
        ((ec ? std::filesystem::path("/tmp") : base) / "hoardwick-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so afterwards pattern is the real path.
    // On failure path_ stays empty, which tells the destructor to remove nothing.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    else
        log::error("Could not make a temporary folder " + pattern + ": " + std::strerror(errno));
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty text.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace hw
