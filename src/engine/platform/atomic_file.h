#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace hw {

// Writes `contents` to `path` so that a crash or power loss at any moment leaves either the old
// file or the new one: the text goes to `path` + ".tmp", is flushed to disk, and is renamed over
// `path`. On failure the old file is untouched and the reason is logged, or handed to
// `problem` instead when given (a caller that reports a lasting fault once). Saves still queued
// on the saving thread (SaveQueue) are made first, so that files reach the disk in the order the
// game saved them.
bool write_file_atomically(const std::filesystem::path& path, std::string_view contents,
                           std::string* problem = nullptr);

// The same replacement without waiting for the disk, for a backup copy written just before its
// original is saved with write_file_atomically: that save's flush carries the copy to the disk too
// on journaling file systems, and a copy lost to a power cut is found damaged and set aside.
bool write_backup_file(const std::filesystem::path& path, std::string_view contents,
                       std::string* problem = nullptr);

// Writes an entry of a disk cache (something the game can make again) from `pieces`, through a
// temporary file of this writer's own renamed over `path`: threads and processes may write the
// same entry at once. Nothing is flushed, since a torn entry is caught by the checksum it
// carries. On failure nothing is left behind and a warning names the `what` ("sound cache
// entry") under the log's `area` ("audio").
void write_cache_entry(const std::filesystem::path& path,
                       std::initializer_list<std::string_view> pieces, std::string_view area,
                       std::string_view what);
// The same for an entry made while it is written (a song synthesised a piece at a time): `write`
// puts it into the stream, which it may seek in, and says whether it made it. Whether the entry
// is in place.
bool write_cache_entry(const std::filesystem::path& path,
                       const std::function<bool(std::ostream& out)>& write, std::string_view area,
                       std::string_view what);

// The whole file as bytes, or nothing when it cannot be opened.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// The temporary file that write_file_atomically renames into place.
std::filesystem::path atomic_temp_path(const std::filesystem::path& path);

// What an interrupted save of `path` left behind: its temporary file is removed (logged as
// `what`). Returns false when something other than a file, such as a folder, stands there and
// would block every later save; the caller decides how to set it aside.
bool remove_unfinished_save(const std::filesystem::path& path, const std::string& what);

// Tests make the rename step fail to stand for a crash between writing and renaming.
void set_atomic_rename_fails_for_tests(bool fails);

}  // namespace hw
