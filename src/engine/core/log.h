#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Plain, warning and error log lines: to stderr, to an optional log file, and to any active
// capture (tests assert on captured lines).
namespace hw::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

// Every line is made safe here, whatever it carries: control bytes are escaped (\n, \x1b) and a
// line longer than kMaxLineBytes is cut, with a note of how much was cut.
inline constexpr size_t kMaxLineBytes = 2000;
void write(Level level, std::string_view text);
inline void info(std::string_view text) {
    write(Level::Info, text);
}
inline void warning(std::string_view text) {
    write(Level::Warning, text);
}
inline void error(std::string_view text) {
    write(Level::Error, text);
}

// Outside text (file contents, stored names, map lines) made safe for a message: control bytes
// escaped (\n, \x1b), cut at `max_bytes` on a character boundary with a note of how much was
// cut, so that one damaged line cannot flood the log. Every written line also goes through it.
inline constexpr size_t kMaxQuotedBytes = 200;
std::string sanitize(std::string_view text, size_t max_bytes = kMaxQuotedBytes);
// The same, in double quotes.
std::string outside(std::string_view text);

// Appends every later line to this file; an empty path stops file logging. A file past
// kMaxFileBytes is renamed to NAME.1 (replacing the older one) and a new one begun.
inline constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
void set_file(const std::filesystem::path& path);
// Quiet mode keeps lines off stderr (captures and the file still get them).
void set_quiet(bool quiet);

// Records every line written while it lives. Captures nest; each sees all lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    bool contains(Level level, std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace hw::log
