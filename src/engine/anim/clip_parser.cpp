/*
 * Turns clip text into an AnimationClip one line at a time, keeping what is valid and warning
 * about the rest. Each line is split into tokens and sent by its first word to a handler, which
 * checks the whole statement before it stores anything in the clip. Key lines depend on earlier
 * ones: they go to the track that the latest track line opened. Once the lines are used up,
 * finish() drops empty tracks, settles the length and gives the clip away, so it must be called
 * once and last.
 */
#include "engine/anim/clip_parser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"

namespace hw {
namespace {

// The quoted flag is kept because text alone is ambiguous: a quoted "5" is a text argument of an
// event, while a bare 5 is its number. It also lets an empty token exist, which only quotes can
// produce.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into tokens; an error text when the quoting is broken.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    // Each pass of the loop skips one blank, stops at a comment or reads one whole token. On
    // failure the tokens read so far stay in the output, so the caller must drop them.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            i++;
            continue;
        }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            i++;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash must be followed by a quote or another backslash, and only that
                // second character is kept: "a\"b" becomes a"b. Handling it here, after the test
                // for a closing quote, keeps an escaped quote from ending the text.
                if (q == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "unknown escape in quoted text (only \\\" and \\\\)";
                        return false;
                    }
                    q = line[i++];
                }
                t.text += q;
            }
            if (!closed) {
                error = "quoted text is not closed";
                return false;
            }
            // A closing quote must be followed by a blank, a comment or the end of the line, so
            // "a"b is an error rather than two tokens.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                error = "quoted text runs into other text";
                return false;
            }
        } else {
            // A # ends a bare word even without a blank before it, so 0.5#note reads as 0.5.
            // Inside quotes it is ordinary text.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#' &&
                   line[i] != '"')
                t.text += line[i++];
            if (i < line.size() && line[i] == '"') {
                error = "quote inside a word";
                return false;
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::optional<Interpolation> parse_interpolation(std::string_view s) {
    if (s == "linear") return Interpolation::Linear;
    if (s == "step") return Interpolation::Step;
    if (s == "smooth") return Interpolation::Smooth;
    return std::nullopt;
}

// Only the bare words true and false count as 1 and 0. A quoted "true" falls through to the number
// parser and is refused, while a quoted number is still accepted.
std::optional<float> parse_value(const Token& t) {
    if (!t.quoted && t.text == "true") return 1.0f;
    if (!t.quoted && t.text == "false") return 0.0f;
    return parse_clip_number(t.text);
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string quote(std::string_view s) {
    std::string q(1, '"');
    q.append(s).push_back('"');
    return q;
}

// Writes the shortest digits that read back as the same float, independent of the locale; 32
// characters are enough for any float.
std::string format_float(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Holds the state that spans lines: the clip so far, the open track and which one-time statements
// were seen. The source name is only a view, so its text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source) {}

    void line(std::string_view text, int number) {
        line_ = number;
        std::vector<Token> tokens;
        std::string error;
        if (!tokenize(text, tokens, error)) return warn(error);
        if (tokens.empty()) return;
        if (tokens[0].quoted) return warn("a line starts with a keyword, not quoted text");
        const std::string& key = tokens[0].text;
        if (key == "clip") return clip_line(tokens);
        if (key == "length") return length_line(tokens);
        if (key == "wrap") return wrap_line(tokens);
        if (key == "track") return track_line(tokens);
        if (key == "key") return key_line(tokens);
        if (key == "event") return event_line(tokens);
        warn("unknown statement " + quote(key));
    }

    AnimationClip finish() {
        std::vector<AnimTrack> kept;
        // Empty tracks go first, then the length is derived from what is left, and only then are
        // events compared with it, since that check needs the final length.
        for (AnimTrack& t : clip_.tracks) {
            if (t.keys.empty()) {
                log::warning(std::string(source_) + ": track " + quote(t.path) + " " + t.property +
                             " has no keys; dropped");
                continue;
            }
            kept.push_back(std::move(t));
        }
        clip_.tracks = std::move(kept);
        if (!has_length_) clip_.length = clip_.content_end();
        for (const AnimEvent& e : clip_.events)
            if (e.time > clip_.length)
                log::warning(std::string(source_) + ": event " + e.name + " at " +
                             format_float(e.time) + " s is after the clip's end (" +
                             format_float(clip_.length) + " s) and never fires");
        return std::move(clip_);
    }

private:
    void warn(const std::string& what) {
        log::warning(std::string(source_) + ":" + std::to_string(line_) + ": " + what +
                     "; line skipped");
    }

    // The counts include the keyword itself, so 3 to 4 means two or three values after it.
    bool arity(const std::vector<Token>& t, size_t min, size_t max) {
        if (t.size() >= min && t.size() <= max) return true;
        warn(t[0].text + (t.size() < min ? " needs more values" : " has too many values"));
        return false;
    }

    void clip_line(const std::vector<Token>& t) {
        if (!arity(t, 2, 2)) return;
        if (has_name_) return warn("the clip is already named");
        if (t[1].text.empty()) return warn("empty clip name");
        // Set only after the checks pass, so a rejected line does not block a later good one. The
        // length and wrap flags work the same way.
        has_name_ = true;
        clip_.name = t[1].text;
    }

    void length_line(const std::vector<Token>& t) {
        if (!arity(t, 2, 2)) return;
        if (has_length_) return warn("the length is already given");
        auto v = parse_clip_number(t[1].text);
        if (!v || *v < 0) return warn("length " + quote(t[1].text) + " is not a number >= 0");
        has_length_ = true;
        clip_.length = *v;
    }

    void wrap_line(const std::vector<Token>& t) {
        if (!arity(t, 2, 2)) return;
        if (has_wrap_) return warn("the wrap mode is already given");
        if (t[1].text == "once") {
            clip_.wrap = WrapMode::Once;
        } else if (t[1].text == "loop") {
            clip_.wrap = WrapMode::Loop;
        } else {
            return warn("wrap mode " + quote(t[1].text) + " is not once or loop");
        }
        has_wrap_ = true;
    }

    void track_line(const std::vector<Token>& t) {
        // Keys that follow a rejected track line are dropped with it, silently.
        track_ = nullptr;
        // Set even when this line turns out to be bad. Together with the null track it lets
        // key_line tell a key under a rejected track, dropped quietly, from a key before any
        // track, which earns a warning.
        in_track_ = true;
        if (!arity(t, 3, 4)) return;
        const std::string& path = t[1].text;
        const std::string& property = t[2].text;
        if (property.empty()) return warn("empty property name");
        if (is_malformed_builtin(property)) return warn("unknown property " + quote(property));
        if (path.starts_with('/') || path.ends_with('/') || path.find("//") != std::string::npos)
            return warn("malformed object path " + quote(path));
        Interpolation interp = Interpolation::Linear;
        if (t.size() == 4) {
            auto i = parse_interpolation(t[3].text);
            if (!i) return warn("unknown interpolation " + quote(t[3].text));
            interp = *i;
        }
        if (clip_.find_track(path, property))
            return warn("second track for " + quote(path) + " " + property);
        // The pointer serves only until the next track line, which clears it before another track
        // can be added and the stored tracks can move.
        track_ = &clip_.track(path, property);
        track_interp_ = interp;
    }

    void key_line(const std::vector<Token>& t) {
        if (!in_track_) return warn("key before any track");
        if (!track_) return;
        if (!arity(t, 3, 4)) return;
        auto time = parse_clip_number(t[1].text);
        if (!time || *time < 0)
            return warn("key time " + quote(t[1].text) + " is not a number >= 0");
        auto value = parse_value(t[2]);
        if (!value) return warn("key value " + quote(t[2].text) + " is not a number");
        // The track's mode is the default for a key without its own; it is read anew for each key,
        // so one key's override does not carry over to the next.
        Interpolation interp = track_interp_;
        if (t.size() == 4) {
            auto i = parse_interpolation(t[3].text);
            if (!i) return warn("unknown interpolation " + quote(t[3].text));
            interp = *i;
        }
        // Equal times are allowed, so two keys at 1 can make a jump; a key at 0.9 after one at 1
        // is refused. Tracks thus stay in time order without sorting.
        if (!track_->keys.empty() && *time < track_->keys.back().time)
            return warn("key at " + t[1].text + " s comes before the previous key");
        track_->keys.push_back({*time, *value, interp});
    }

    void event_line(const std::vector<Token>& t) {
        if (!arity(t, 3, 5)) return;
        auto time = parse_clip_number(t[1].text);
        if (!time || *time < 0)
            return warn("event time " + quote(t[1].text) + " is not a number >= 0");
        if (t[2].text.empty()) return warn("empty event name");
        AnimEvent e{*time, t[2].text, {}, 0};
        bool has_text = false, has_number = false;
        for (size_t i = 3; i < t.size(); i++) {
            // Arguments are told apart by form, not by position: "C 4" 0.5 and 0.5 "C 4" both give
            // the text C 4 and the number 0.5. A bare word that does not parse as a number becomes
            // the text.
            std::optional<float> n = t[i].quoted ? std::nullopt : parse_clip_number(t[i].text);
            if (n) {
                if (has_number) return warn("event has two number arguments");
                has_number = true;
                e.number = *n;
            } else {
                if (has_text) return warn("event has two text arguments");
                has_text = true;
                e.text = t[i].text;
            }
        }
        clip_.add_event(std::move(e));
    }

    std::string_view source_;
    int line_ = 0;
    AnimationClip clip_;
    AnimTrack* track_ = nullptr;
    Interpolation track_interp_ = Interpolation::Linear;
    bool in_track_ = false;
    bool has_name_ = false, has_length_ = false, has_wrap_ = false;
};

}  // namespace

std::optional<float> parse_clip_number(std::string_view token) {
    float v = 0;
    const char* end = token.data() + token.size();
    auto r = std::from_chars(token.data(), end, v, std::chars_format::general);
    // Three tests are needed: the error code catches an empty token and overflow such as 1e99, the
    // end pointer catches trailing text such as 1.5s, and isfinite catches inf and nan, which
    // from_chars accepts.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

AnimationClip parse_clip(std::string_view text, std::string_view source) {
    Parser parser(source);
    LineReader lines(text);
    while (auto line = lines.next()) parser.line(*line, lines.number());
    return parser.finish();
}

}  // namespace hw
