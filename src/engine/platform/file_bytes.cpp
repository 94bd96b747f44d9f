/*
 * Reads a file in steps that can each end with a problem text: presence, kind, size, opening,
 * reading. The filesystem queries report through error codes rather than exceptions, and problem
 * stays empty exactly when bytes is set. An empty file succeeds with an empty string, which
 * differs from no bytes at all.
 */
#include "engine/platform/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace hw {

std::string not_a_file_problem(const std::filesystem::path& path) {
    std::error_code ec;
    // status follows links, so a link to a folder is reported as a folder.
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    switch (st.type()) {
        case std::filesystem::file_type::regular:
        case std::filesystem::file_type::not_found:
            return "";
        case std::filesystem::file_type::directory:
            return "is a folder, not a file";
        case std::filesystem::file_type::fifo:
            return "is a pipe, not a file";
        case std::filesystem::file_type::socket:
            return "is a socket, not a file";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "is a device, not a file";
        default:
            return ec ? "cannot be looked at: " + ec.message() : "is not a regular file";
    }
}

FileBytes read_file_checked(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    FileBytes out;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out.problem = ec ? "cannot be looked at: " + ec.message() : "is missing";
        return out;
    }
    out.problem = not_a_file_problem(path);
    // Has to come before fopen: opening a pipe for reading would wait for a writer.
    if (!out.problem.empty()) return out;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        out.problem = "cannot be looked at: " + ec.message();
        return out;
    }
    if (size > max_bytes) {
        out.problem =
            "is larger than " + std::to_string(max_bytes) + " bytes (" + std::to_string(size) + ")";
        return out;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        out.problem = std::string("could not be opened: ") + std::strerror(errno);
        return out;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    // Asks for no more than the size measured above, so max_bytes still holds if the file has
    // grown since.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    // A short count alone is also what a shrunken file gives, so ferror decides whether reading
    // failed.
    if (std::ferror(f.get())) {
        out.problem = std::string("could not be read: ") + std::strerror(errno);
        return out;
    }
    // A file that shrank while being read keeps what was there; one that grew is cut at the cap.
    bytes.resize(got);
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace hw
