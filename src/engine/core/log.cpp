/*
 * Cleans each line once, then sends it to stderr, the log file and the live captures. The targets
 * sit in one process-wide state behind a mutex, so lines from several threads do not mix. The
 * file's size is counted as lines are written, and a full file is moved aside before the next line
 * goes in.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace hw::log {
namespace {

struct State {
    // Worker threads (sound rendering, web requests) log too.
    std::recursive_mutex mutex;
    // Not owned: each capture adds itself when built and removes itself when destroyed.
    std::vector<Capture*> captures;
    std::unique_ptr<std::ofstream> file;
    std::filesystem::path file_path;
    std::uintmax_t file_bytes = 0;
    bool quiet = false;
};

State& state() {
    // Built on first use, so logging also works while other static objects are being set up.
    static State s;
    return s;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Warning:
            return "warning: ";
        case Level::Error:
            return "error: ";
        default:
            return "";
    }
}

// Opens the log file for appending, first moving a full one aside as NAME.1.
bool open_file(State& s) {
    std::error_code ec;
    s.file_bytes = std::filesystem::file_size(s.file_path, ec);
    // A file that does not exist yet lands here. file_size() then returns the largest possible
    // value, which would look like a full file below.
    if (ec) s.file_bytes = 0;
    if (s.file_bytes >= kMaxFileBytes) {
        std::filesystem::path old = s.file_path;
        old += ".1";
        std::filesystem::rename(s.file_path, old, ec);
        s.file_bytes = 0;
    }
    s.file = std::make_unique<std::ofstream>(s.file_path, std::ios::app | std::ios::binary);
    if (*s.file) return true;
    s.file.reset();
    return false;
}

// Takes an unsigned byte so that the shift gives a valid index: 0x1b becomes 1 and 11, written as
// \x1b.
void append_escape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
    }
}

}  // namespace

// The limit applies to the input bytes; escapes and the closing note can make the result longer.
// With a limit of 4, "abc" plus a two-byte character would be cut inside that character, so 3
// bytes are kept and the note says 2.
std::string sanitize(std::string_view text, size_t max_bytes) {
    size_t keep = text.size();
    if (keep > max_bytes) {
        keep = max_bytes;
        // Back up to the start of a UTF-8 character.
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) keep--;
    }
    std::string out;
    out.reserve(keep + 16);
    for (size_t i = 0; i < keep; i++) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            append_escape(out, c);
        else
            out += static_cast<char>(c);
    }
    if (keep < text.size()) out += " [" + std::to_string(text.size() - keep) + " more bytes cut]";
    return out;
}

std::string outside(std::string_view text) {
    return "\"" + sanitize(text, kMaxQuotedBytes) + "\"";
}

void write(Level level, std::string_view raw) {
    const std::string text = sanitize(raw, kMaxLineBytes);
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
    if (s.file && *s.file) {
        // Checked before writing, so a file can pass the limit by part of one line.
        if (s.file_bytes >= kMaxFileBytes) {
            s.file.reset();
            open_file(s);
        }
        // Tested again because reopening may have failed, which leaves no file.
        if (s.file) {
            *s.file << prefix(level) << text << '\n';
            s.file->flush();
            s.file_bytes += std::char_traits<char>::length(prefix(level)) + text.size() + 1;
        }
    }
    for (Capture* c : s.captures) c->lines_.push_back({level, text});
}

void set_file(const std::filesystem::path& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
    s.file_path = path;
    if (path.empty()) return;
    // The mutex is still held here and warning() locks it again through write(), so it has to be
    // recursive. The file is null by now, so the warning does not try to use it.
    if (!open_file(s)) warning("Could not open the log file " + path.string());
}

void set_quiet(bool quiet) {
    state().quiet = quiet;
}

Capture::Capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(state().mutex);
    auto& v = state().captures;
    // Removes by address, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Capture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

bool Capture::contains(Level level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

// Counts matching lines, not matches: a line holding the fragment twice counts once.
size_t Capture::count(std::string_view fragment) const {
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace hw::log
