#include "engine/render/draw_ways.h"

namespace hw {
namespace {

bool power_of_two(int n) {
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

std::vector<DrawWay> DrawWay::in_other_targets() const {
    // Depth-tested draws need a depth buffer; copies go to the screen or the kept picture.
    std::vector<DrawTarget> targets{DrawTarget::Screen};
    if (kind != Kind::Blit) targets.push_back(DrawTarget::Offscreen);
    if (!depth_test) targets.push_back(DrawTarget::OffscreenFlat);
    std::vector<DrawWay> ways;
    for (const DrawTarget t : targets) {
        if (t == target) continue;
        DrawWay w = *this;
        w.target = t;
        ways.push_back(std::move(w));
    }
    return ways;
}

std::string DrawWay::key() const {
    std::string k;
    k.reserve(64);
    k += static_cast<char>('0' + static_cast<int>(kind));
    k += static_cast<char>('0' + static_cast<int>(target));
    k += blend ? 'b' : '-';
    k += depth_test ? 'd' : '-';
    k += depth_write ? 'w' : '-';
    k += static_cast<char>('0' + static_cast<int>(stretch));
    k += in_rects ? 'r' : '-';
    k += program;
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
    std::string key = way.key();
    if (drawn_.contains(key)) return;
    drawn_.insert(key);
    known_.insert(std::move(key));
    for (const DrawWay& other : way.in_other_targets()) expect(other);
}

void DrawWays::expect(const DrawWay& way) {
    if (known_.insert(way.key()).second) soon_.push_back(way);
}

void DrawWays::expect_later(const DrawWay& way) {
    if (known_.insert(way.key()).second) later_.push_back(way);
}

std::optional<DrawWay> DrawWays::next() {
    for (std::deque<DrawWay>* list : {&soon_, &later_}) {
        while (!list->empty()) {
            DrawWay way = std::move(list->front());
            list->pop_front();
            std::string key = way.key();
            if (drawn_.contains(key)) continue;
            drawn_.insert(std::move(key));
            return way;
        }
    }
    return std::nullopt;
}

}  // namespace hw
