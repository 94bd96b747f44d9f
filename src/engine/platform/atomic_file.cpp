/*
 * Replaces a file by filling a temporary neighbour and renaming it over the target, instead of
 * writing into the target itself. Saves and backups share replace_file and one fixed temporary
 * name per target, so two of them for the same path must not overlap; remove_unfinished_save
 * relies on that name to find leftovers. Cache entries take a name of their own for each write and
 * are not flushed. Reading back goes through read_file_bytes, which shares no state with the
 * writers.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/save_queue.h"

namespace hw {
namespace {

std::atomic<bool> g_rename_fails{false};

// write may take fewer bytes than asked, so the rest is offered again: of 10 bytes with 4 taken,
// the view shrinks to the last 6. Empty contents succeed without a call.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename itself lives in the directory entry, so the directory is flushed too.
void sync_directory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void fail(const std::filesystem::path& path, const char* step, int err, std::string* problem) {
    std::string why =
        "Could not save " + path.string() + ": " + step + " failed (" + std::strerror(err) + ")";
    if (problem)
        *problem = std::move(why);
    else
        log::warning(why);
}

}  // namespace

std::filesystem::path atomic_temp_path(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

namespace {

bool replace_file(const std::filesystem::path& path, std::string_view contents,
                  std::string* problem, bool flush) {
    const std::filesystem::path tmp = atomic_temp_path(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(path, "creating the temporary file", errno, problem);
        return false;
    }
    bool written = write_all(fd, contents);
    // Taken at once, since close below may overwrite errno; it means something only when the write
    // failed.
    int err = errno;
    if (written && flush && ::fsync(fd) != 0) {
        written = false;
        err = errno;
    }
    ::close(fd);
    if (!written) {
        fail(path, "writing the temporary file", err, problem);
        std::remove(tmp.c_str());
        return false;
    }
    // The temporary file stays here, unlike after a real rename failure below, just as a crash
    // would leave it for remove_unfinished_save.
    if (g_rename_fails.load()) {
        fail(path, "renaming the temporary file", EIO, problem);
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        fail(path, "renaming the temporary file", errno, problem);
        std::remove(tmp.c_str());
        return false;
    }
    if (flush) sync_directory(path.parent_path());
    return true;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& path, std::string_view contents,
                           std::string* problem) {
    SaveQueue::Finish();
    return replace_file(path, contents, problem, true);
}

bool write_backup_file(const std::filesystem::path& path, std::string_view contents,
                       std::string* problem) {
    return replace_file(path, contents, problem, false);
}

void write_cache_entry(const std::filesystem::path& path,
                       std::initializer_list<std::string_view> pieces, std::string_view area,
                       std::string_view what) {
    // The lambda picks the other overload. It copies only the list's view of the caller's array,
    // which is enough because the write ends before this call returns.
    write_cache_entry(
        path,
        [pieces](std::ostream& out) {
            for (std::string_view piece : pieces)
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            return true;
        },
        area, what);
}

bool write_cache_entry(const std::filesystem::path& path,
                       const std::function<bool(std::ostream& out)>& write, std::string_view area,
                       std::string_view what) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    static std::atomic<unsigned> writers{0};
    // The process number keeps processes apart and the counter keeps threads apart: "a.snd"
    // becomes "a.snd.4321-0.tmp", then "a.snd.4321-1.tmp".
    std::filesystem::path temp = path;
    temp += "." + std::to_string(getpid()) + "-" + std::to_string(writers++) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const bool made = out && write(out);
        // When the writer declines with the stream still good, the file is removed without a
        // warning; only a stream fault is logged.
        if (!made || !out) {
            if (!out)
                log::warning(std::string(area) + ": cannot write the " + std::string(what) + " " +
                             temp.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        log::warning(std::string(area) + ": cannot keep the " + std::string(what) + " " +
                     path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool remove_unfinished_save(const std::filesystem::path& path, const std::string& what) {
    const std::filesystem::path tmp = atomic_temp_path(path);
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present, and remove
    // takes the link and not its target.
    const auto type = std::filesystem::symlink_status(tmp, ec).type();
    if (type == std::filesystem::file_type::not_found) return true;
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink)
        return false;
    if (std::filesystem::remove(tmp, ec))
        log::info("Removed an unfinished " + what + " " + log::sanitize(tmp.string()));
    else
        log::warning("Could not remove the unfinished " + what + " " + log::sanitize(tmp.string()) +
                     ": " + ec.message());
    return true;
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks of the size the file has now, not a character at a time: songs in the sound
    // cache are megabytes. A file that grows meanwhile is read to its end.
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes;
    size_t have = 0;
    // The one extra byte makes the first read run into the end: a 10-byte file asks for 11, gets
    // 10 and stops without a second round.
    for (size_t block = ec ? 65536 : static_cast<size_t>(size) + 1;; block = 65536) {
        bytes.resize(have + block);
        in.read(bytes.data() + have, static_cast<std::streamsize>(block));
        have += static_cast<size_t>(in.gcount());
        if (!in) break;
    }
    // Reaching the end sets the eof and fail bits but not bad, so only a real read error drops the
    // bytes.
    if (in.bad()) return std::nullopt;
    bytes.resize(have);
    return bytes;
}

void set_atomic_rename_fails_for_tests(bool fails) {
    g_rename_fails.store(fails);
}

}  // namespace hw
