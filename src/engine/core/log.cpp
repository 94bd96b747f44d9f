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
    std::vector<Capture*> captures;
    std::unique_ptr<std::ofstream> file;
    bool quiet = false;
};

State& state() {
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

}  // namespace

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file && *s.file) {
        *s.file << prefix(level) << text << '\n';
        s.file->flush();
    }
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

std::string sanitize(std::string_view text, size_t max_bytes) {
    std::string out;
    const bool cut = text.size() > max_bytes;
    if (cut) text = text.substr(0, max_bytes);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    if (cut) out += "...";
    return out;
}

void set_file(const std::filesystem::path& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
    if (path.empty()) return;
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*s.file) {
        s.file.reset();
        warning("Could not open the log file " + path.string());
    }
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

size_t Capture::count(std::string_view fragment) const {
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace hw::log
