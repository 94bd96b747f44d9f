/*
 * Inspects a font file's bytes before stb_truetype is let loose on them and answers with a phrase
 * naming the first problem, or an empty string when it finds none. The table directory is checked
 * first, because the later steps cut tables out of the file by its offsets and lengths. Metrics,
 * character map and kerning follow, then outlines: TrueType glyphs are walked through their
 * location table, CFF ones through indexes, dictionaries and charstrings. The helpers share one
 * big-endian reader and mostly mirror how stb steps through the same data, so a change in the stb
 * version used calls for comparing the two.
 */
#include "engine/ui/text/font_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace hw {
namespace {

using Bytes = std::span<const unsigned char>;

// Reads n bytes, at most 4, as a big-endian number: 01 02 gives 258. A byte past the end counts as
// zero, so callers may read a field first and check its range afterwards, but a zero result does
// not prove the field was there.
std::uint32_t be(Bytes b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; i++) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0u);
    return v;
}

// A table's byte range, counted from the start of the file.
struct Table {
    size_t offset = 0, length = 0;
};

// Returns the first record with this tag. Records of 16 bytes follow a 12-byte header, so record 2
// starts at 44, with its offset at 52 and its length at 56. The range is returned as found;
// font_problem() has by then checked that each one lies in the file.
std::optional<Table> find_table(Bytes b, const char tag[4]) {
    const size_t tables = be(b, 4, 2);
    for (size_t i = 0; i < tables; i++) {
        const size_t record = 12 + i * 16;
        if (be(b, record, 4) == be(Bytes(reinterpret_cast<const unsigned char*>(tag), 4), 0, 4))
            return Table{be(b, record + 8, 4), be(b, record + 12, 4)};
    }
    return std::nullopt;
}

// A CFF INDEX at `at`: offsets 1-based from the byte before the data, rising, inside `cff`.
struct Index {
    // Apart from count and offsize these are positions in the CFF table: the offset array, the
    // byte where item data begins, and the first byte after the index.
    size_t count = 0, offsize = 0, offsets = 0, data = 0, end = 0;
    // Taking i equal to count is valid and gives the end of the last item, since the array holds
    // one offset more than there are items.
    size_t start_of(size_t i, Bytes cff) const {
        return data + be(cff, offsets + i * offsize, static_cast<int>(offsize)) - 1;
    }
};

std::optional<Index> read_index(Bytes cff, size_t at) {
    if (at + 2 > cff.size()) return std::nullopt;
    Index x;
    x.count = be(cff, at, 2);
    // An empty index is just its two-byte count, with no offset size or array, so the next
    // structure begins right after it. There is then no item to ask for.
    if (x.count == 0) {
        x.end = at + 2;
        return x;
    }
    x.offsize = be(cff, at + 2, 1);
    if (x.offsize < 1 || x.offsize > 4) return std::nullopt;
    x.offsets = at + 3;
    // With at = 4, two items and one-byte offsets, the array starts at 7 and the data at 10.
    // Offsets 1, 3 and 6 then give items at 10 to 11 and 12 to 14, and end becomes 15.
    x.data = x.offsets + (x.count + 1) * x.offsize;
    if (x.data > cff.size()) return std::nullopt;
    // Starting at 1 refuses a first offset of 0, which would point before the data. Refusing any
    // fall means an item's end is not before its start, so index_item() can subtract them.
    size_t prev = 1;
    for (size_t i = 0; i <= x.count; i++) {
        const size_t o = be(cff, x.offsets + i * x.offsize, static_cast<int>(x.offsize));
        if (o < prev || x.data + o - 1 > cff.size()) return std::nullopt;
        prev = o;
    }
    x.end = x.data + prev - 1;
    return x;
}

// A real-number operand, which stb cannot read where it wants an integer.
constexpr long kReal = std::numeric_limits<long>::min();

// A DICT's operators with their operands, checked byte by byte the way stb steps over them.
bool read_dict(Bytes d, std::vector<std::pair<int, std::vector<long>>>& ops) {
    // Numbers pile up in operands until an operator byte takes them all, since a DICT writes
    // operands before their operator. A number cut off by the end reads as zeros and moves i past
    // the end, which stops the loop.
    size_t i = 0;
    std::vector<long> operands;
    while (i < d.size()) {
        const unsigned b0 = d[i];
        if (b0 < 28) {
            int op = static_cast<int>(b0);
            i++;
            if (b0 == 12) {
                // Two-byte operators are kept apart from one-byte ones by the 0x100 bit: 12
                // followed by 36 is stored as 0x124.
                op = 0x100 | static_cast<int>(be(d, i, 1));
                i++;
            }
            ops.emplace_back(op, operands);
            operands.clear();
        } else if (b0 == 30) {
            // Digits are packed two to a byte and a nibble of 0xF ends the number. The value
            // itself is not needed, just where it stops.
            for (i++; i < d.size(); i++)
                if ((d[i] & 0xF) == 0xF || (d[i] >> 4) == 0xF) break;
            i++;
            operands.push_back(kReal);
        } else if (b0 == 28) {
            // The cast restores the sign: the bytes FF 9C are -100, not 65436.
            operands.push_back(static_cast<std::int16_t>(be(d, i + 1, 2)));
            i += 3;
        } else if (b0 == 29) {
            operands.push_back(static_cast<std::int32_t>(be(d, i + 1, 4)));
            i += 5;
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(static_cast<long>(b0) - 139);
            i++;
        } else if (b0 >= 247 && b0 <= 254) {
            const long b1 = be(d, i + 1, 1);
            // The two ranges mirror each other: 247 with 0 is 108 and 250 with 255 is 1131, while
            // 251 with 0 is -108 and 254 with 255 is -1131.
            operands.push_back(b0 <= 250 ? (b0 - 247) * 256 + b1 + 108
                                         : -(b0 - 251) * 256 - b1 - 108);
            i += 2;
        } else {
            return false;  // 31 and 255 are reserved; stb asserts on them
        }
    }
    // stb reads the operands of these keys as integers and asserts on a real number.
    for (const auto& [op, values] : ops)
        if (op == 17 || op == 18 || op == 19 || op == 0x106 || op == 0x124 || op == 0x125)
            for (size_t v = 0; v < values.size() && v < 2; v++)
                if (values[v] == kReal) return false;
    return true;
}

// The operands of `key` as stb reads them: unsigned 32-bit numbers.
std::vector<std::uint32_t> dict_ints(const std::vector<std::pair<int, std::vector<long>>>& ops,
                                     int key) {
    // The first entry for a key wins, and an absent key gives an empty list. A negative operand
    // wraps, so -1 becomes 4294967295 and then fails the callers' range checks as an offset.
    for (const auto& [op, values] : ops)
        if (op == key) return {values.begin(), values.end()};
    return {};
}

// What the charstring walk needs from one CFF table. The indexes hold positions in b, which is a
// view, so the font's bytes must outlive this. fd_of_glyph stays empty unless the font has font
// dictionaries, and charstring_fits() uses that to tell the two kinds apart.
struct Cff {
    Bytes b;
    Index gsubrs;
    std::optional<Index> subrs;  // the top dictionary's local subroutines
    Index charstrings;
    std::vector<std::optional<Index>> fd_subrs;  // CID fonts: by font dictionary
    std::vector<int> fd_of_glyph;
};

// Needs an index read_index() accepted and i below its count; the range then lies inside the
// table.
Bytes index_item(const Cff& c, const Index& x, size_t i) {
    const size_t s = x.start_of(i, c.b), e = x.start_of(i + 1, c.b);
    return c.b.subspan(s, e - s);
}

// The local subroutines a private dictionary at `loc` = {size, offset} points to.
bool private_subrs(Bytes cff, const std::vector<std::uint32_t>& loc, std::optional<Index>& out) {
    // No private dictionary is a normal case, not damage: out stays empty and the font simply has
    // no local subroutines here.
    if (loc.size() < 2 || loc[0] == 0 || loc[1] == 0) return true;
    const std::uint64_t size = loc[0], offset = loc[1];
    // stb bounds the table by 512 MB, not by its length: past the table it reads on.
    if (offset > cff.size() || size > cff.size() - offset) return false;
    std::vector<std::pair<int, std::vector<long>>> ops;
    if (!read_dict(cff.subspan(offset, size), ops)) return false;
    const auto subrs = dict_ints(ops, 19);
    if (subrs.empty() || subrs.front() == 0) return true;
    // The subroutine offset counts from the start of the private dictionary, not of the table: a
    // dictionary at 500 with offset 60 has its subroutines at 560.
    const std::uint64_t at = offset + subrs.front();
    if (at > cff.size()) return false;
    out = read_index(cff, at);
    return out.has_value();
}

// Charstrings store subroutine numbers shifted down by a bias that depends on the count. With 200
// subroutines the bias is 107, so -107 names the first and 92 the last. A number outside the index
// gives nothing.
std::optional<Bytes> subr(const Cff& c, const Index& idx, float value) {
    int n = static_cast<int>(value);
    const int count = static_cast<int>(idx.count);
    n += count >= 33900 ? 32768 : count >= 1240 ? 1131 : 107;
    if (n < 0 || n >= count) return std::nullopt;
    return index_item(c, idx, static_cast<size_t>(n));
}

// stb's charstring loop without the drawing: the same stack, mask bits and subroutine calls,
// checking the reads that would otherwise assert.
bool charstring_fits(const Cff& c, int glyph) {
    Bytes b = index_item(c, c.charstrings, static_cast<size_t>(glyph));
    size_t cur = 0;
    // in_header is set until the first move or mask, maskbits counts the stem hints seen so far,
    // and sp is the number of operands on the stack.
    int in_header = 1, maskbits = 0, sp = 0;
    float s[48];
    std::vector<std::pair<Bytes, size_t>> stack;
    const Index* locals = c.subrs ? &*c.subrs : nullptr;
    bool has_subrs = false;
    for (int steps = 0; cur < b.size(); steps++) {
        if (steps > 1 << 20) return false;  // subroutines calling subroutines: stb would hang
        bool clear = true;
        const unsigned b0 = b[cur++];
        switch (b0) {
            case 0x13:
            case 0x14:
                // A mask that comes before any move may follow stem operands that have no operator
                // of their own, so the pairs on the stack count as stems too. Missing them would
                // make the mask too short and every later byte be read out of step.
                if (in_header) maskbits += sp / 2;
                in_header = 0;
                // One bit per stem, rounded up to whole bytes: 10 stems take 2 bytes.
                cur += static_cast<size_t>((maskbits + 7) / 8);
                if (cur > b.size()) return false;
                break;
            case 0x01:
            case 0x03:
            case 0x12:
            case 0x17:
                // A stem is two operands, so six numbers on the stack add three stems.
                maskbits += sp / 2;
                break;
            case 0x15:
            case 0x04:
            case 0x16:
                in_header = 0;
                break;
            case 0x0A:
                // In a font with font dictionaries the local subroutines depend on the glyph, so
                // they are chosen at its first local call. The indexing relies on cff_problem()
                // having checked that the glyph's dictionary exists.
                if (!has_subrs && !c.fd_of_glyph.empty()) {
                    const int fd = c.fd_of_glyph[static_cast<size_t>(glyph)];
                    locals = c.fd_subrs[static_cast<size_t>(fd)]
                                 ? &*c.fd_subrs[static_cast<size_t>(fd)]
                                 : nullptr;
                }
                has_subrs = true;
                [[fallthrough]];
            case 0x1D: {
                // Returning true here means stb gives up on the glyph by itself, not that the
                // glyph can be drawn. The same holds for a failed subroutine lookup and for a
                // return with no caller.
                if (sp < 1 || stack.size() >= 10) return true;
                const float v = s[--sp];
                const Index* idx = b0 == 0x0A ? locals : &c.gsubrs;
                std::optional<Bytes> next = idx ? subr(c, *idx, v) : std::nullopt;
                if (!next || next->empty()) return true;
                // The position saved is the byte after the call, where the return operator
                // resumes.
                stack.emplace_back(b, cur);
                b = *next;
                cur = 0;
                // Operands survive a call and a return, because a subroutine may use numbers
                // pushed by its caller or leave some for it.
                clear = false;
                break;
            }
            case 0x0B:
                if (stack.empty()) return true;
                b = stack.back().first;
                cur = stack.back().second;
                stack.pop_back();
                clear = false;
                break;
            case 0x0E:
                return true;
            case 0x0C: {
                const unsigned b1 = static_cast<unsigned>(be(b, cur, 1));
                cur++;
                if (b1 < 0x22 || b1 > 0x25) return true;
                break;
            }
            default:
                if (b0 != 255 && b0 != 28 && b0 < 32) return true;
                float f = 0;
                if (b0 == 255) {
                    // Four bytes hold a 16.16 fixed-point number: 0x00018000 is 1.5.
                    f = static_cast<float>(static_cast<std::int32_t>(be(b, cur, 4))) / 0x10000;
                    cur += 4;
                } else if (b0 == 28) {
                    f = static_cast<std::int16_t>(be(b, cur, 2));
                    cur += 2;
                } else if (b0 <= 246) {
                    f = static_cast<float>(static_cast<int>(b0) - 139);
                } else {
                    const int b1 = static_cast<int>(be(b, cur, 1));
                    cur++;
                    f = static_cast<std::int16_t>(
                        b0 <= 250 ? (static_cast<int>(b0) - 247) * 256 + b1 + 108
                                  : -(static_cast<int>(b0) - 251) * 256 - b1 - 108);
                }
                if (sp >= 48) return true;
                s[sp++] = f;
                clear = false;
                break;
        }
        if (clear) sp = 0;
    }
    return true;
}

// TrueType outlines as stb reads them: each glyph inside the glyph table, its points, flags
// and coordinates inside the glyph, composite parts given as offsets (stb asserts on matched
// points) and nested at most a few deep (stb recurses without a limit).
struct Glyf {
    // The whole file, since both table ranges below count from its start.
    Bytes b;
    Table glyf, loca;
    bool long_loca = false;
    size_t glyphs = 0;

    // The location table gives a glyph's start, and the next entry its end. Nothing means damage,
    // while an empty span is a glyph with no outline, such as a space. Needs g below glyphs,
    // because font_problem() checked the table for glyphs + 1 entries.
    std::optional<Bytes> glyph(size_t g) const {
        const size_t entry = long_loca ? 4 : 2;
        const std::uint64_t at = loca.offset + g * entry;
        std::uint64_t g1 = be(b, at, static_cast<int>(entry)),
                      g2 = be(b, at + entry, static_cast<int>(entry));
        // Short entries store half the offset, so 50 stands for byte 100.
        if (!long_loca) g1 *= 2, g2 *= 2;
        // Equal offsets are accepted before the bounds test, as no glyph bytes are read for them.
        if (g1 == g2) return Bytes{};
        if (g1 > g2 || g2 > glyf.length) return std::nullopt;
        return b.subspan(glyf.offset + g1, g2 - g1);
    }

    bool simple_fits(Bytes d, size_t contours) const {
        // Ten header bytes, a two-byte end point per contour and the two-byte instruction length
        // must be there before any of them is used.
        if (10 + 2 * contours + 2 > d.size()) return false;
        size_t prev = 0;
        for (size_t c = 0; c < contours; c++) {
            const size_t end = be(d, 10 + 2 * c, 2);
            // End points are point numbers and must rise; the last one fixes how many points there
            // are, so an end of 3 means 4 points.
            if (c > 0 && end <= prev) return false;
            prev = end;
        }
        const size_t points = prev + 1;
        // Flags start after the instructions: with one contour and no instructions that is 10 + 2
        // + 2 = 14.
        size_t at = 10 + 2 * contours + 2 + be(d, 10 + 2 * contours, 2);
        std::vector<unsigned char> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            if (at >= d.size()) return false;
            const unsigned char f = d[at++];
            size_t repeat = 1;
            // Bit 8 says the next byte counts further points with the same flag, so a 2 there
            // covers three points. Repeats beyond the last point are ignored.
            if (f & 8) {
                if (at >= d.size()) return false;
                repeat += d[at++];
            }
            for (size_t r = 0; r < repeat && flags.size() < points; r++) flags.push_back(f);
        }
        // Adds up the x bytes, then the y bytes: one for a short coordinate, none for one that
        // repeats the last, two otherwise. Four points with no flag bits set need 8 + 8 bytes.
        for (unsigned char f : flags) at += (f & 2) ? 1 : (f & 16) ? 0 : 2;
        for (unsigned char f : flags) at += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        return at <= d.size();
    }

    // A simple glyph is measured directly; a composite one is followed part by part through this
    // same method, with depth starting at 0. The depth limit also ends a glyph that contains
    // itself.
    bool fits(size_t g, int depth) const {
        if (g >= glyphs) return true;  // stb gives no outline for it
        if (depth > 8) return false;
        const std::optional<Bytes> d = glyph(g);
        if (!d) return false;
        if (d->empty()) return true;
        if (d->size() < 10) return false;
        // The sign chooses the kind: positive is a number of contours, negative marks a glyph
        // composed of others.
        const auto contours = static_cast<std::int16_t>(be(*d, 0, 2));
        if (contours > 0) return simple_fits(*d, static_cast<size_t>(contours));
        if (contours == 0) return true;
        for (size_t at = 10;;) {
            if (at + 4 > d->size()) return false;
            const std::uint32_t flags = be(*d, at, 2);
            const size_t part = be(*d, at + 2, 2);
            if (!(flags & 2)) return false;
            // Flags and part number take 4 bytes and the two offsets 2 or 4 more. A scale adds 2,
            // 4 or 8 by its kind. Flags 0x23 mean 8 bytes with no scale, and another part after
            // them.
            at += 4 + ((flags & 1) ? 4 : 2);
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (at > d->size() || !fits(part, depth + 1)) return false;
            if (!(flags & 0x20)) return true;
        }
    }
};

// The largest coverage index a coverage table can give, or nothing when it does not fit in `t`
// from `at` (-1 when the format is one stb does not read: it then skips the subtable).
std::optional<long> coverage_reach(Bytes t, std::uint64_t at) {
    // Format 1 lists glyphs, so three glyphs reach index 2. Format 2 lists ranges with their first
    // index: glyphs 10 to 14 starting at index 3 reach 7.
    if (at + 4 > t.size()) return std::nullopt;
    const std::uint64_t count = be(t, at + 2, 2);
    switch (be(t, at, 2)) {
        case 1:
            if (at + 4 + 2 * count > t.size()) return std::nullopt;
            return static_cast<long>(count) - 1;
        case 2: {
            if (at + 4 + 6 * count > t.size()) return std::nullopt;
            // Stays -1 when no range covers a glyph, which the caller skips like an unknown
            // format. A range whose end is before its start covers none.
            long reach = -1;
            for (std::uint64_t r = 0; r < count; r++) {
                const long start = be(t, at + 4 + 6 * r, 2), end = be(t, at + 6 + 6 * r, 2);
                if (end >= start)
                    reach =
                        std::max(reach, static_cast<long>(be(t, at + 8 + 6 * r, 2)) + end - start);
            }
            return reach;
        }
        default:
            return -1;
    }
}

// Format 1 has one two-byte class per glyph after 6 bytes, format 2 has six-byte ranges after 4.
// Other formats have no array to measure here.
bool class_def_fits(Bytes t, std::uint64_t at) {
    if (at + 6 > t.size()) return false;
    switch (be(t, at, 2)) {
        case 1:
            return at + 6 + 2 * std::uint64_t{be(t, at + 4, 2)} <= t.size();
        case 2:
            return at + 4 + 6 * std::uint64_t{be(t, at + 2, 2)} <= t.size();
        default:
            return true;
    }
}

// Pair kerning in the glyph positioning table, walked as stb walks it for any pair of glyphs:
// every offset and array it can reach must lie inside the table (stb reads it unchecked).
bool gpos_fits(Bytes t) {
    if (t.size() < 4) return false;
    if (be(t, 0, 2) != 1 || be(t, 2, 2) != 0) return true;  // stb reads no further
    if (t.size() < 10) return false;
    const std::uint64_t list = be(t, 8, 2);
    if (list + 2 > t.size()) return false;
    for (std::uint64_t i = 0; i < be(t, list, 2); i++) {
        if (list + 4 + 2 * i > t.size()) return false;
        // Offsets nest: a lookup counts from the lookup list, a subtable from its lookup, and
        // coverage and classes from the subtable.
        const std::uint64_t lookup = list + be(t, list + 2 + 2 * i, 2);
        if (lookup + 6 > t.size()) return false;
        // Type 2 is pair adjustment, the one kind that holds pair kerning.
        if (be(t, lookup, 2) != 2) continue;
        for (std::uint64_t k = 0; k < be(t, lookup + 4, 2); k++) {
            if (lookup + 8 + 2 * k > t.size()) return false;
            const std::uint64_t table = lookup + be(t, lookup + 6 + 2 * k, 2);
            if (table + 8 > t.size()) return false;
            const std::optional<long> reach = coverage_reach(t, table + be(t, table + 2, 2));
            if (!reach) return false;
            if (*reach < 0) continue;
            const std::uint32_t format = be(t, table, 2);
            if (be(t, table + 4, 2) != 4 || be(t, table + 6, 2) != 0) return true;
            if (format == 1) {
                const std::uint64_t sets = be(t, table + 8, 2);
                // The coverage index picks the pair set, so each index up to the reach needs a
                // readable offset and pair count. Those are needed even at or beyond sets, since
                // stb reads them before it compares; the pairs themselves matter just below it.
                for (long c = 0; c <= *reach; c++) {
                    const std::uint64_t at = table + 10 + 2 * static_cast<std::uint64_t>(c);
                    if (at + 2 > t.size()) return false;
                    const std::uint64_t pairs = table + be(t, at, 2);
                    if (pairs + 2 > t.size()) return false;
                    if (static_cast<std::uint64_t>(c) < sets &&
                        pairs + 2 + 4 * std::uint64_t{be(t, pairs, 2)} > t.size())
                        return false;
                }
            } else if (format == 2) {
                if (table + 16 > t.size() || !class_def_fits(t, table + be(t, table + 8, 2)) ||
                    !class_def_fits(t, table + be(t, table + 10, 2)))
                    return false;
                const std::uint64_t classes1 = be(t, table + 12, 2),
                                    classes2 = be(t, table + 14, 2);
                // One two-byte advance per pair of classes: 3 by 4 classes need 24 bytes after the
                // 16 of the header.
                if (table + 16 + 2 * classes1 * classes2 > t.size()) return false;
            } else {
                return true;  // stb stops at a format it does not know
            }
        }
    }
    return true;
}

// The character map stb picks (the last Unicode one), in a format stb reads, inside its table.
bool cmap_fits(Bytes b, Table cmap) {
    const Bytes t = b.subspan(cmap.offset, cmap.length);
    std::optional<std::uint64_t> map;
    // A later match overwrites an earlier one on purpose, so the map measured here is the one stb
    // will use.
    for (size_t i = 0; i < be(t, 2, 2); i++) {
        const size_t record = 4 + 8 * i;
        const std::uint32_t platform = be(t, record, 2), encoding = be(t, record + 2, 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            map = be(t, record + 4, 4);
    }
    if (!map || *map + 4 > t.size()) return false;
    const Bytes m = t.subspan(*map);
    // Sizes count from the map's own start, up to the end of the whole cmap table.
    const auto fits = [&](std::uint64_t n) { return n <= m.size(); };
    switch (be(m, 0, 2)) {
        case 0:
            // A map shorter than the full 256 entries passes if its declared length fits, because
            // that length limits the lookup.
            return fits(6 + 256) || (be(m, 2, 2) >= 6 && fits(be(m, 2, 2)));
        case 6:
            return fits(10 + 2 * std::uint64_t{be(m, 8, 2)});
        case 12:
        case 13:
            return fits(16 + 12 * std::uint64_t{be(m, 12, 4)});
        case 4: {
            // The file stores twice the segment count. With 4 segments the ends are at 14, starts
            // at 24, deltas at 32 and ranges at 40; the extra 2 before the starts is padding.
            const size_t segs = be(m, 6, 2) / 2;
            const size_t ends = 14, starts = ends + segs * 2 + 2, deltas = starts + segs * 2,
                         ranges = deltas + segs * 2;
            if (!fits(ranges + segs * 2)) return false;
            for (size_t i = 0; i < segs; i++) {
                const std::uint64_t start = be(m, starts + 2 * i, 2), end = be(m, ends + 2 * i, 2);
                const std::uint64_t offset = be(m, ranges + 2 * i, 2);
                // A non-zero offset counts from its own slot in the ranges array. With that array
                // at 40, offset 8 in slot 0 and codes 65 to 90, the last glyph number is at 98, so
                // 100 bytes are needed. Zero means the delta alone gives the glyph.
                if (offset != 0 && end >= start &&
                    !fits(ranges + 2 * i + offset + 2 * (end - start) + 2))
                    return false;
            }
            return true;
        }
        default:
            return false;  // stb asserts on the others
    }
}

// Expects cff to be just the CFF table, as its offsets count from there. The order matters: the
// top dictionary locates everything else, and the glyph walk at the end uses what was gathered
// before it.
std::string cff_problem(Bytes cff, size_t glyphs) {
    const size_t header = be(cff, 2, 1);
    // Four indexes follow one another, each starting where the one before ends, so a failure in
    // one leaves the rest empty and a single test of the last covers them all.
    const std::optional<Index> names = read_index(cff, header);
    const std::optional<Index> top = names ? read_index(cff, names->end) : std::nullopt;
    const std::optional<Index> strings = top ? read_index(cff, top->end) : std::nullopt;
    const std::optional<Index> gsubrs = strings ? read_index(cff, strings->end) : std::nullopt;
    if (!gsubrs || top->count == 0) return "has CFF indexes running past their table";
    Cff c{cff, *gsubrs, std::nullopt, {}, {}, {}};
    std::vector<std::pair<int, std::vector<long>>> ops;
    if (!read_dict(index_item(c, *top, 0), ops)) return "has a damaged CFF top dictionary";
    if (!private_subrs(cff, dict_ints(ops, 18), c.subrs))
        return "has damaged CFF local subroutines";
    const auto charstrings = dict_ints(ops, 17);
    const auto fdarray = dict_ints(ops, 0x124), fdselect = dict_ints(ops, 0x125);
    if (charstrings.empty() || charstrings.front() == 0) return "";  // stb refuses it itself
    std::optional<Index> cs;
    if (charstrings.front() <= cff.size()) cs = read_index(cff, charstrings.front());
    if (!cs) return "has a CFF glyph index running past its table";
    // The loop over glyphs below takes one charstring per glyph without checking again.
    if (cs->count < glyphs) return "has fewer CFF glyphs than it declares";
    c.charstrings = *cs;
    if (!fdarray.empty() && fdarray.front() != 0 && !fdselect.empty() && fdselect.front() != 0) {
        std::optional<Index> fds;
        if (fdarray.front() <= cff.size()) fds = read_index(cff, fdarray.front());
        if (!fds) return "has CFF font dictionaries running past their table";
        for (size_t i = 0; i < fds->count; i++) {
            std::vector<std::pair<int, std::vector<long>>> fd_ops;
            // Added even when this dictionary has no subroutines, so that positions here match
            // font dictionary numbers.
            c.fd_subrs.emplace_back();
            if (!read_dict(index_item(c, *fds, i), fd_ops) ||
                !private_subrs(cff, dict_ints(fd_ops, 18), c.fd_subrs.back()))
                return "has a damaged CFF font dictionary";
        }
        // Every glyph must name a font dictionary that exists.
        const size_t sel = fdselect.front();
        if (sel >= cff.size()) return "has a CFF font selection running past its table";
        const Bytes f = cff.subspan(sel);
        // -1 marks a glyph no selection has named. An unknown selection format leaves them all so,
        // and the check below then refuses the font.
        c.fd_of_glyph.assign(glyphs, -1);
        if (f[0] == 0) {
            if (1 + glyphs > f.size()) return "has a CFF font selection running past its table";
            for (size_t g = 0; g < glyphs; g++) c.fd_of_glyph[g] = f[1 + g];
        } else if (f[0] == 3) {
            const size_t ranges = be(f, 1, 2);
            if (5 + ranges * 3 + 2 > f.size())
                return "has a CFF font selection running past its table";
            size_t start = be(f, 3, 2);
            // A range runs from its first glyph up to the next range's first glyph, which is why
            // end becomes start. Starts of 0 and 100 give the first range glyphs 0 to 99.
            for (size_t r = 0; r < ranges; r++) {
                const int fd = static_cast<int>(be(f, 5 + r * 3, 1));
                const size_t end = be(f, 6 + r * 3, 2);
                for (size_t g = start; g < end && g < glyphs; g++)
                    if (c.fd_of_glyph[g] < 0) c.fd_of_glyph[g] = fd;
                start = end;
            }
        }
        for (int fd : c.fd_of_glyph)
            if (fd < 0 || static_cast<size_t>(fd) >= fds->count)
                return "has a CFF glyph naming no font dictionary";
    }
    for (size_t g = 0; g < glyphs; g++)
        if (!charstring_fits(c, static_cast<int>(g)))
            return "has a CFF glyph (" + std::to_string(g) + ") reading past its outline";
    return "";
}

}  // namespace

// The phrase has no subject, so that it reads on after a font's name. Tables are checked in order
// of dependence: later steps index by the glyph count and offsets that earlier ones have tested.
std::string font_problem(Bytes b) {
    if (b.size() < 12) return "is too short to be a font";
    const size_t tables = be(b, 4, 2);
    if (tables == 0 || 12 + tables * 16 > b.size()) return "has a damaged table directory";
    for (size_t i = 0; i < tables; i++) {
        // Both fields are 32 bits wide, so they are added in 64 bits; a sum that wrapped could
        // look small enough to fit.
        const std::uint64_t offset = be(b, 12 + i * 16 + 8, 4), length = be(b, 12 + i * 16 + 12, 4);
        if (offset + length > b.size()) return "has a table running past the end of the file";
    }
    const auto head = find_table(b, "head"), hhea = find_table(b, "hhea"),
               hmtx = find_table(b, "hmtx"), maxp = find_table(b, "maxp"),
               cmap = find_table(b, "cmap"), glyf = find_table(b, "glyf"),
               loca = find_table(b, "loca"), cff = find_table(b, "CFF ");
    if (!head || !hhea || !hmtx || !cmap || !maxp) return "lacks a required table";
    // These lengths cover the fields read below, such as the location format at byte 50 of head
    // and the metric count at byte 34 of hhea.
    if (head->length < 54 || hhea->length < 36 || maxp->length < 6 || cmap->length < 4)
        return "has a required table too short for its fields";
    const size_t glyphs = be(b, maxp->offset + 4, 2);
    const size_t long_metrics = be(b, hhea->offset + 34, 2);
    // Full metrics take 4 bytes and the remaining glyphs 2 each: 10 glyphs with 4 full metrics
    // need 16 + 12 = 28. Testing long_metrics against glyphs first keeps the subtraction from
    // wrapping.
    if (long_metrics == 0 || long_metrics > glyphs ||
        long_metrics * 4 + (glyphs - long_metrics) * 2 > hmtx->length)
        return "has fewer glyph metrics than glyphs";
    // The record list must fit before cmap_fits() walks it.
    if (cmap->length < 4 + 8 * be(b, cmap->offset + 2, 2) || !cmap_fits(b, *cmap))
        return "has a damaged character map";
    if (const auto gpos = find_table(b, "GPOS");
        gpos && !gpos_fits(b.subspan(gpos->offset, gpos->length)))
        return "has a damaged glyph positioning table";
    // Pairs of 6 bytes follow 18 bytes of headers, so 100 pairs need 618. A table with no subtable
    // or another kind of first one is passed over, as stb takes no pairs from it.
    if (const auto kern = find_table(b, "kern");
        kern && be(b, kern->offset + 2, 2) >= 1 && be(b, kern->offset + 8, 2) == 1 &&
        18 + 6 * std::uint64_t{be(b, kern->offset + 10, 2)} > kern->length)
        return "has a kerning table shorter than its pairs";
    // When both kinds of outline are present, glyf is the one checked, matching stb's own choice.
    if (glyf) {
        const std::uint32_t format = be(b, head->offset + 50, 2);
        const size_t entry = format == 0 ? 2 : 4;
        // One entry more than there are glyphs, since the last glyph's end is read from it: 10
        // glyphs with short entries need 22 bytes.
        if (!loca || loca->length < (glyphs + 1) * entry)
            return "has fewer glyph locations than glyphs";
        if (format > 1) return "";  // stb reads no outline then
        const Glyf outlines{b, *glyf, *loca, format == 1, glyphs};
        for (size_t g = 0; g < glyphs; g++)
            if (!outlines.fits(g, 0))
                return "has a glyph (" + std::to_string(g) + ") reading past its outline";
        return "";
    }
    if (!cff) return "has no glyph outlines";
    return cff_problem(b.subspan(cff->offset, cff->length), glyphs);
}

}  // namespace hw
