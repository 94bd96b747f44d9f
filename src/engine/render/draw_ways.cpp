/*
 * Describes each way of drawing as a text key and keeps a queue of expected ways beside a set of
 * keys already drawn. Ways met in play go straight into the set, and the queue skips them when
 * their turn comes.
 */
#include "engine/render/draw_ways.h"

namespace hw {
namespace {

bool power_of_two(int n) {
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8.
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

TextureKind TextureKind::of(const Texture& t) {
    // Mipmaps are only made for smoothly filtered textures.
    return {t.format(),
            t.filter(),
            t.wrap(),
            t.mipmaps() && t.filter() == TextureFilter::Linear,
            power_of_two(t.width()),
            power_of_two(t.height())};
}

std::string DrawWay::key() const {
    std::string k;
    k.reserve(48);
    k += static_cast<char>('0' + static_cast<int>(kind));
    k += static_cast<char>('0' + static_cast<int>(target));
    k += blend ? 'b' : '-';
    k += depth_test ? 'd' : '-';
    k += static_cast<char>('0' + static_cast<int>(stretch));
    k += in_rects ? 'r' : '-';
    k += program;
    // Textures are written in list order, so the same ones in another order make a different key.
    for (const auto& [name, t] : textures) {
        k += '|';
        k += name;
        k += static_cast<char>('0' + static_cast<int>(t.format));
        k += static_cast<char>('0' + static_cast<int>(t.filter));
        k += static_cast<char>('0' + static_cast<int>(t.wrap));
        k += t.mipmaps ? 'm' : '-';
        k += t.pot_width ? 'p' : '-';
        k += t.pot_height ? 'p' : '-';
    }
    return k;
}

void DrawWays::seen(const DrawWay& way) {
    drawn_.insert(way.key());
}

void DrawWays::expect(const DrawWay& way) {
    expected_.push_back(way);
}

std::optional<DrawWay> DrawWays::next() {
    while (!expected_.empty()) {
        DrawWay way = std::move(expected_.front());
        expected_.pop_front();
        // The insert fails for a key already drawn or handed out, so a way expected twice is
        // returned once.
        if (drawn_.insert(way.key()).second) return way;
    }
    return std::nullopt;
}

}  // namespace hw
