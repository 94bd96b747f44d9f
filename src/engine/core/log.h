#pragma once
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

// Outside text (file contents, keys, names) made safe for a log line: control bytes escaped as
// \xNN, and cut to `max_bytes` with "..." after it.
std::string sanitize(std::string_view text, size_t max_bytes = 200);

// Appends every later line to this file; an empty path stops file logging.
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
