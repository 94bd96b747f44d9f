/*
 * Reads a line-based text format into a tree of nodes and shapes. Parser takes one line at a time:
 * tokenize cuts it into words, the first word picks the statement, and an AttributeReader walks
 * the rest. stack_ leads from the root to the innermost open node, which receives new nodes and
 * shapes, while a null entry stands for a rejected block whose content is skipped. A bad line logs
 * a warning and reading goes on, so a parsed recipe can be partial; the placeholder box is used
 * only when the file cannot be read.
 */
#include "engine/render/model_recipe.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"

namespace hw {
namespace {

// Deeper nesting than this is refused, which keeps recursion over the tree bounded.
constexpr int kMaxDepth = 32;
// Applies to every number parse_float reads, rotations included: 10000 passes, 10001 is refused.
constexpr float kMaxExtent = 1.0e4f;
// Recipes are a few kilobytes of text.
constexpr std::uintmax_t kMaxRecipeBytes = 4u << 20;

struct ShapeName {
    std::string_view word;
    ShapeKind kind;
};
constexpr ShapeName kShapes[] = {
    {"box", ShapeKind::Box},         {"rounded_box", ShapeKind::RoundedBox},
    {"sphere", ShapeKind::Sphere},   {"cylinder", ShapeKind::Cylinder},
    {"capsule", ShapeKind::Capsule}, {"cone", ShapeKind::Cone},
    {"quad", ShapeKind::Quad},       {"torus", ShapeKind::Torus},
};

// Splits one line into words; "quoted names" keep their spaces; '#' starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        // A '#' before a hex digit starts a colour word, so '#ff8800' survives while '# note' ends
        // the line. A comment that begins with a digit or a letter from a to f therefore needs a
        // space after the '#'.
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
        } else if (c == '#' && (i + 1 >= line.size() ||
                                !std::isxdigit(static_cast<unsigned char>(line[i + 1])))) {
            break;
        } else if (c == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unterminated quoted name";
                return false;
            }
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // Only blanks end a bare word, so a brace needs a space before it: in 'node arm{' the
            // name is 'arm{'.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                end++;
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The whole word must be a number: '1.5x' fails because ptr stops early. from_chars also accepts
// 'inf' and 'nan', which isfinite turns away.
std::optional<float> parse_float(const std::string& s) {
    float v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxExtent)
        return std::nullopt;
    return v;
}

std::optional<int> parse_int(const std::string& s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<glm::vec4> parse_hex_color(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
    if (s[0] != '#' || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    // Six digits get an opaque alpha appended so that both forms unpack alike: '#FF8000' becomes
    // 0xFF8000FF and yields about (1, 0.5, 0, 1).
    if (s.size() == 7) v = (v << 8) | 0xFF;
    return glm::vec4((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) / 255.0f;
}

// Reads "word value..." attributes shared by nodes and shapes.
class AttributeReader {
public:
    // Keeps a reference, so the words must outlive the reader and stay unchanged while it is in
    // use; peek and next need done() to be false.
    AttributeReader(const std::vector<std::string>& words, size_t start) : w_(words), i_(start) {}

    bool done() const { return i_ >= w_.size(); }
    const std::string& peek() const { return w_[i_]; }
    std::string next() { return w_[i_++]; }

    // The keyword has already been taken, so w_[i_ - 1] names it in the message. A bad number
    // leaves the earlier ones written to out; callers then drop the whole node or shape.
    bool floats(float* out, int n, std::string& error) {
        if (i_ + n > w_.size()) {
            error = "'" + w_[i_ - 1] + "' needs " + std::to_string(n) + " numbers";
            return false;
        }
        for (int k = 0; k < n; k++) {
            auto v = parse_float(w_[i_]);
            if (!v) {
                error = "bad number '" + w_[i_] + "'";
                return false;
            }
            out[k] = *v;
            i_++;
        }
        return true;
    }
    // One number (uniform) or three.
    bool scale(glm::vec3& out, std::string& error) {
        float v[3];
        if (!floats(v, 1, error)) return false;
        out = glm::vec3(v[0]);
        // Needs two more words that are both numbers. 'scale 2 at 0 0 0' stays uniform because
        // 'at' is not one; 'scale 1 2' at the end of a line leaves '2' to be read as an attribute
        // name, which fails.
        if (i_ + 1 < w_.size() && parse_float(w_[i_]) && parse_float(w_[i_ + 1])) {
            if (!floats(v + 1, 2, error)) return false;
            out = {v[0], v[1], v[2]};
        }
        return true;
    }
    bool integer(int& out, std::string& error) {
        if (done()) {
            error = "'" + w_[i_ - 1] + "' needs a whole number";
            return false;
        }
        auto v = parse_int(w_[i_]);
        if (!v) {
            error = "bad whole number '" + w_[i_] + "'";
            return false;
        }
        out = *v;
        i_++;
        return true;
    }
    bool word(std::string& out, std::string& error) {
        if (done()) {
            error = "'" + w_[i_ - 1] + "' needs a name";
            return false;
        }
        out = w_[i_++];
        return true;
    }

private:
    const std::vector<std::string>& w_;
    size_t i_;
};

// When handled comes back false, the key was not a transform word and the caller tries its own. It
// stays true when the numbers are bad, so that error is not mistaken for an unknown attribute.
bool read_transform_attribute(const std::string& key, AttributeReader& r, glm::vec3& pos,
                              glm::quat& rot, glm::vec3& scale, bool& handled, std::string& error) {
    handled = true;
    if (key == "at") return r.floats(&pos.x, 3, error);
    if (key == "rot") {
        glm::vec3 e;
        if (!r.floats(&e.x, 3, error)) return false;
        rot = euler_degrees(e);
        return true;
    }
    if (key == "scale") return r.scale(scale, error);
    handled = false;
    return true;
}

bool valid_name(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "empty node name";
        return false;
    }
    // RecipeNode::find splits paths at '/', so such a name could never be matched.
    if (name.find('/') != std::string::npos) {
        error = "node name '" + name + "' contains '/' (nest nodes instead)";
        return false;
    }
    return true;
}

// Good for one run, which moves recipe_ out while stack_ still points into it. Once run has pushed
// the root, stack_ is never empty, since a '}' at size 1 is refused.
class Parser {
public:
    Parser(std::string_view name) {
        recipe_.name = name;
        recipe_.root.name = name;
    }

    ModelRecipe run(std::string_view text) {
        stack_.push_back(&recipe_.root);
        LineReader lines(text);
        while (auto next = lines.next()) {
            line_no_ = lines.number();
            current_ = *next;
            line(current_);
        }
        if (stack_.size() > 1)
            log::warning(where() + std::to_string(stack_.size() - 1) +
                         " unclosed node(s) closed at the end");
        return std::move(recipe_);
    }

private:
    std::string where() const {
        return "Model recipe '" + recipe_.name + "' line " + std::to_string(line_no_) + ": ";
    }
    void fail(const std::string& error) {
        failures_++;
        log::warning(where() + error +
                     (opens_block(current_) ? "; node and its block skipped" : "; line skipped"));
    }

    // A rejected node that opened a block: its whole block is skipped, so that its closing
    // brace still matches.
    static bool opens_block(std::string_view text) {
        // Looks at the raw text because tokenize may be what failed. The test of end must come
        // first: on a blank line start is npos and substr would throw.
        const size_t end = text.find_last_not_of(" \t\r");
        const size_t start = text.find_first_not_of(" \t");
        return end != std::string_view::npos && text[end] == '{' && text.substr(start, 4) == "node";
    }

    void line(std::string_view text) {
        const size_t failures_before = failures_;
        line_statement(text);
        // The null entry takes the place of the node that was not created, so the lines up to its
        // '}' are not added to the parent.
        if (failures_ > failures_before && opens_block(text)) stack_.push_back(nullptr);
    }

    void line_statement(std::string_view text) {
        std::string error;
        // Each nested opening line adds another null and each lone '}' removes one, so the skip
        // ends at the brace of the block that failed. Other lines are ignored without a warning.
        if (!stack_.back()) {  // inside a rejected node
            if (tokenize(text, words_, error) && words_.size() == 1 && words_[0] == "}")
                stack_.pop_back();
            else if (opens_block(text))
                stack_.push_back(nullptr);
            return;
        }
        if (!tokenize(text, words_, error)) return fail(error);
        if (words_.empty()) return;
        const std::string& head = words_[0];
        if (head == "}") {
            if (words_.size() > 1) return fail("text after '}'");
            if (stack_.size() == 1) return fail("'}' without an open node");
            stack_.pop_back();
        } else if (head == "materials") {
            // Shapes store a material index resolved while reading, so replacing the list later
            // would change what they refer to. A rejected node or shape does not count as content.
            if (seen_content_) return fail("'materials' must come before nodes and shapes");
            if (words_.size() < 2) return fail("'materials' needs at least one name");
            recipe_.materials.assign(words_.begin() + 1, words_.end());
        } else if (head == "node") {
            node_line();
        } else {
            shape_line();
        }
    }

    void node_line() {
        std::string error;
        if (words_.size() < 2 || words_[1] == "{") return fail("'node' needs a name");
        if (!valid_name(words_[1], error)) return fail(error);
        RecipeNode node;
        node.name = words_[1];
        bool opens = false;
        AttributeReader r(words_, 2);
        while (!r.done()) {
            const std::string key = r.next();
            if (key == "{") {
                if (!r.done()) return fail("text after '{'");
                opens = true;
                break;
            }
            bool handled = false;
            if (!read_transform_attribute(key, r, node.position, node.rotation, node.scale, handled,
                                          error))
                return fail(error);
            if (!handled) return fail("unknown node attribute '" + key + "'");
        }
        // stack_ includes the root, so its size is the level of the node about to open: level 32
        // opens at size 32, level 33 is refused. Nodes without a block are not limited.
        if (opens && static_cast<int>(stack_.size()) > kMaxDepth)
            return fail("nodes nested too deeply");
        seen_content_ = true;
        RecipeNode* parent = stack_.back();
        parent->children.push_back(std::move(node));
        // The pointer is taken after push_back, which may move the siblings. Pointers already in
        // stack_ stay valid, because only the innermost open node gains children and none of its
        // earlier children is still open.
        if (opens) stack_.push_back(&parent->children.back());
    }

    void shape_line() {
        const std::string& head = words_[0];
        const ShapeName* kind = nullptr;
        for (const ShapeName& s : kShapes)
            if (s.word == head) kind = &s;
        if (!kind) return fail("unknown statement '" + head + "'");
        // Filled as a local and stored only at the end, so one bad attribute drops the whole
        // shape. Attributes are not matched to the kind, so a box accepts 'radius', and a repeated
        // one overwrites the earlier value.
        RecipeShape shape;
        shape.kind = kind->kind;
        if (shape.kind == ShapeKind::Quad) shape.size = {1, 1, 0};
        std::string error;
        AttributeReader r(words_, 1);
        while (!r.done()) {
            const std::string key = r.next();
            bool handled = false;
            bool ok = read_transform_attribute(key, r, shape.position, shape.rotation, shape.scale,
                                               handled, error);
            if (handled) {
                if (!ok) return fail(error);
                continue;
            }
            if (key == "size") {
                const int n = shape.kind == ShapeKind::Quad ? 2 : 3;
                ok = r.floats(&shape.size.x, n, error);
            } else if (key == "radius") {
                ok = r.floats(&shape.radius, 1, error);
            } else if (key == "height") {
                ok = r.floats(&shape.height, 1, error);
            } else if (key == "tube") {
                ok = r.floats(&shape.tube, 1, error);
            } else if (key == "bevel") {
                ok = r.floats(&shape.bevel, 1, error);
            } else if (key == "segments") {
                ok = r.integer(shape.segments, error);
                if (ok && (shape.segments < 3 || shape.segments > 64)) {
                    error = "segments must be 3 to 64";
                    ok = false;
                }
            } else if (key == "rings") {
                ok = r.integer(shape.rings, error);
                // The builder narrows this by kind: a sphere raises 1 to 2, a torus raises it to
                // 3, and a capsule stops at 32.
                if (ok && (shape.rings < 1 || shape.rings > 64)) {
                    error = "rings must be 1 to 64";
                    ok = false;
                }
            } else if (key == "slot") {
                ok = r.integer(shape.slot, error);
                // This range also lets add_shape cast the slot to uint8_t without loss.
                if (ok && (shape.slot < 0 || shape.slot > 5)) {
                    error = "slot must be 0 to 5";
                    ok = false;
                }
            } else if (key == "color") {
                std::string word;
                ok = r.word(word, error);
                auto c = ok ? parse_hex_color(word) : std::nullopt;
                if (ok && !c) {
                    error = "colour '" + word + "' is not #RRGGBB or #RRGGBBAA";
                    ok = false;
                }
                if (c) shape.color = *c;
            } else if (key == "material") {
                std::string word;
                ok = r.word(word, error);
                if (ok) {
                    // -1 marks a name not found; among equal names the last one wins. Without a
                    // 'materials' line every 'material' attribute is refused.
                    shape.material = -1;
                    for (size_t m = 0; m < recipe_.materials.size(); m++)
                        if (recipe_.materials[m] == word) shape.material = static_cast<int>(m);
                    if (shape.material < 0) {
                        error = "unknown material '" + word + "'";
                        ok = false;
                    }
                }
            } else {
                error = "unknown attribute '" + key + "' for " + head;
                ok = false;
            }
            if (!ok) return fail(error);
        }
        seen_content_ = true;
        stack_.back()->shapes.push_back(shape);
    }

    ModelRecipe recipe_;
    std::vector<RecipeNode*> stack_;
    std::vector<std::string> words_;
    std::string_view current_;
    int line_no_ = 0;
    size_t failures_ = 0;
    bool seen_content_ = false;
};

}  // namespace

// Walks one name per step from this node, whose own name is not part of the path: 'arm/hand' looks
// for the child 'arm', then for its child 'hand'. An empty path returns this node, a missing name
// gives nullptr, and the first of several equal siblings is taken.
const RecipeNode* RecipeNode::find(std::string_view path) const {
    const RecipeNode* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const RecipeNode* next = nullptr;
        for (const RecipeNode& c : node->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

ModelRecipe parse_model_recipe(std::string_view text, std::string_view name) {
    return Parser(name).run(text);
}

ModelRecipe fallback_model_recipe(std::string_view name) {
    ModelRecipe recipe;
    recipe.name = name;
    recipe.root.name = name;
    RecipeShape box;
    box.color = {0.6f, 0.6f, 0.6f, 1.0f};
    // Slot 0 uses the vertex colour alone, so the grey shows without any material colour being
    // set.
    box.slot = 0;
    recipe.root.shapes.push_back(box);
    return recipe;
}

ModelRecipe load_model_recipe(const std::filesystem::path& path) {
    // The file name without its extension names both the recipe and its root: 'crate.txt' gives
    // 'crate'.
    const std::string name = path.stem().string();
    FileBytes file = read_file_checked(path, kMaxRecipeBytes);
    if (!file.bytes) {
        log::error("The model recipe " + path.string() + " " + file.problem +
                   "; using a placeholder box");
        return fallback_model_recipe(name);
    }
    return parse_model_recipe(*file.bytes, name);
}

}  // namespace hw
