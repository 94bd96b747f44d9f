/*
 * Turns canvases into a flat list of quads and text commands, in painting order. For each canvas,
 * draw_canvas walks the tree with the visitor from drawer, which hands images to draw_image and
 * texts to draw_text. Images and the focus ring pass through push_sprite, which may cut them into
 * nine parts, and every quad ends in push_quad, where invisible ones are dropped. The visitor also
 * notes the focused widget in a FocusSpot, so its ring can follow the rest of the canvas.
 */
#include "engine/ui/ui_draw_list.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout_provider.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/utf8_edit.h"

namespace hw {
namespace {

// No clip means nothing is cut. A rectangle that only touches the clip's edge has an overlap of
// zero width or height and counts as clipped away.
bool clipped_away(const Rect& r, const std::optional<Rect>& clip) {
    if (!clip) return false;
    Rect o = intersect(*clip, r);
    return o.w <= 0.0f || o.h <= 0.0f;
}

void push_quad(UiDrawList& out, UiQuad q) {
    // Callers may pass empty or fully transparent quads and rely on this test, as nine-slicing
    // does when a border or the middle has no size.
    if (q.color.a <= 0.0f || q.rect.w <= 0.0f || q.rect.h <= 0.0f) return;
    if (clipped_away(q.rect, q.clip)) return;
    out.commands.emplace_back(std::move(q));
}

Rect fit_aspect(const Rect& r, glm::vec2 sprite_size) {
    // Guards the divisions below; without a usable size the rectangle stays as it is.
    if (sprite_size.x <= 0.0f || sprite_size.y <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return r;
    float aspect = sprite_size.x / sprite_size.y;
    Rect f = r;
    // Wider than the sprite: keep the height and centre. A square sprite in a 200 by 100 rectangle
    // becomes 100 by 100, moved right by 50.
    if (r.w / r.h > aspect) {
        f.w = r.h * aspect;
        f.x = r.x + (r.w - f.w) * 0.5f;
    } else {
        f.h = r.w / aspect;
        f.y = r.y + (r.h - f.h) * 0.5f;
    }
    return f;
}

void push_sprite(UiDrawList& out, UiQuad q, const Sprite* sliced, glm::vec2 scale);

void draw_image(UiDrawList& out, const Image& image, const UiNodeState& st) {
    const Sprite* sprite = Ui::sprites().find(image.shown_sprite());
    UiQuad q;
    q.rect = to_screen_rect(st.placement);
    q.color = image.color * image.state_tint;
    q.color.a *= st.alpha;
    q.clip = st.clip;
    if (sprite) {
        q.texture = sprite->texture;
        q.uv = sprite->uv;
    }
    // A mirrored rectangle shows its sprite mirrored.
    if (st.placement.scale.x < 0.0f) q.uv = {q.uv.x + q.uv.w, q.uv.y, -q.uv.w, q.uv.h};
    // Mirroring lives in the uv rectangle, since push_quad drops a rectangle of negative size: {0,
    // 0, 1, 1} becomes {0, 1, 1, -1}, read from the far edge back.
    if (st.placement.scale.y < 0.0f) q.uv = {q.uv.x, q.uv.y + q.uv.h, q.uv.w, -q.uv.h};
    // Must come before push_sprite, which places the slices inside the final rectangle.
    if (sprite && image.preserve_aspect) q.rect = fit_aspect(q.rect, sprite->size);
    push_sprite(out, std::move(q), image.type == Image::Type::Sliced ? sprite : nullptr,
                glm::abs(st.placement.scale));
}

// A quad showing a sprite; with a nine-slice sprite in nine parts: the corners keep their size
// (times scale), the edges and the middle stretch.
void push_sprite(UiDrawList& out, UiQuad q, const Sprite* sliced, glm::vec2 s) {
    const Sprite* sprite = sliced;
    if (!sprite || !sprite->has_border() || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f) {
        push_quad(out, std::move(q));
        return;
    }
    // Borders are stored as x left, y bottom, z right, w top.
    float l = sprite->border.x * s.x, b = sprite->border.y * s.y;
    float r = sprite->border.z * s.x, t = sprite->border.w * s.y;
    const Rect& d = q.rect;
    // Borders too wide for the rectangle shrink in proportion instead of overlapping: 30 + 30 in a
    // width of 40 gives 20 each, and the middle column vanishes.
    if (l + r > d.w) {
        float k = d.w / (l + r);
        l *= k, r *= k;
    }
    if (t + b > d.h) {
        float k = d.h / (t + b);
        t *= k, b *= k;
    }
    const Rect& uv = q.uv;
    // Texture shares come from the unscaled border, so shrinking or scaling a corner on screen
    // still shows all of it. A border of 16 on a sprite 64 wide with uv.w 0.5 takes 0.125. A
    // mirrored quad has a negative uv.w, which makes these steps negative as well.
    float ul = sprite->border.x / sprite->size.x * uv.w,
          ur = sprite->border.z / sprite->size.x * uv.w;
    float vt = sprite->border.w / sprite->size.y * uv.h,
          vb = sprite->border.y / sprite->size.y * uv.h;
    float xs[4] = {d.x, d.x + l, d.x + d.w - r, d.x + d.w};
    float ys[4] = {d.y, d.y + t, d.y + d.h - b, d.y + d.h};
    float us[4] = {uv.x, uv.x + ul, uv.x + uv.w - ur, uv.x + uv.w};
    float vs[4] = {uv.y, uv.y + vt, uv.y + uv.h - vb, uv.y + uv.h};
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++) {
            UiQuad part = q;
            part.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            part.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            // A sprite with a flat middle needs no texture there: the part becomes plain colour,
            // still tinted by the quad's own.
            if (row == 1 && col == 1 && sprite->flat_middle) {
                part.texture.clear();
                part.color *= *sprite->flat_middle;
            }
            push_quad(out, std::move(part));
        }
}

void draw_caret(UiDrawList& out, const InputField& field, const Text& text, const UiNodeState& st) {
    UiTextStyle style = text.style();
    // The caret is placed on a single line, so both measurements must be taken without wrapping.
    style.wrap = false;
    TextLayoutProvider& layout = Ui::text_layout();
    constexpr float kUnbounded = std::numeric_limits<float>::max();
    float before =
        layout.measure(utf8_edit::prefix(text.text, field.caret()), style, kUnbounded).width;
    float full = layout.measure(text.text, style, kUnbounded).width;
    const Rect& box = st.placement.local;
    float line = style.font_size * style.line_spacing;
    // The spare width is shared out by alignment, then the text before the caret is added. In a
    // box 200 wide, centred text 80 wide with 30 before the caret puts it at 60 + 30 = 90 from the
    // left edge.
    float x = box.x + (box.w - full) * horizontal_fraction(style.alignment) + before;
    // Local y goes up, so the top edge is box.y + box.h. For a box 50 high, a line of 30 and
    // middle alignment, top is 40 above box.y and the caret spans 10 to 40.
    float top = box.y + box.h - (box.h - line) * vertical_fraction(style.alignment);
    UiPlacement p = st.placement;
    p.local = {x, top - line, 2.0f, line};
    UiQuad q;
    q.rect = to_screen_rect(p);
    q.color = style.color;
    q.color.a *= st.alpha;
    q.clip = st.clip;
    push_quad(out, std::move(q));
}

void draw_text(UiDrawList& out, const Text& text, const UiNodeState& st) {
    UiTextDraw d;
    d.widget = &text;
    d.text = text.text;
    d.style = text.style();
    // The group alpha is folded into the copied style here; the widget's own style keeps its
    // value.
    d.style.color.a *= st.alpha;
    d.style.outline_color.a *= st.alpha;
    d.rect = to_screen_rect(st.placement);
    d.pixel_scale = std::abs(st.placement.scale.y);
    d.clip = st.clip;
    // Skips only the text command. The caret below has its own test, so an empty field being
    // edited still shows one.
    if (!d.text.empty() && d.style.color.a > 0.0f && !clipped_away(d.rect, d.clip))
        out.commands.emplace_back(std::move(d));
    auto* field = text.game_object().get_component_in_parent<InputField>();
    // A field may have other texts beneath it, such as a label; only the one it edits gets the
    // caret.
    if (field && field->is_editing() && field->text_component() == &text)
        draw_caret(out, *field, text, st);
}

// Where the focused widget was met on the walk, to ring it once its canvas is drawn: on top of
// its neighbours, which would hide a ring drawn with the widget.
struct FocusSpot {
    // A copy, because it is used after the walk has ended. Stays empty when the canvas does not
    // hold the focused widget, and then no ring is drawn.
    std::optional<UiNodeState> state;
};

// The ring hugs the widget from outside, breathing a little so the eye finds it.
constexpr const char* kFocusRingSprite = "focus_ring";
constexpr float kFocusRingReach = 18.0f;  // canvas units outside the widget's edge
constexpr float kFocusRingBreath = 3.0f;  // canvas units the ring grows and shrinks by
constexpr double kFocusRingBreathsPerSecond = 1.2;

void draw_focus_ring(UiDrawList& out, const UiNodeState& st) {
    const Sprite* sprite = Ui::sprites().find(kFocusRingSprite);
    if (!sprite) return;
    double phase = std::sin(Time::clock() * kFocusRingBreathsPerSecond * 2.0 * 3.14159265358979);
    glm::vec2 s = glm::abs(st.placement.scale);
    // The sine runs from -1 to 1, so at scale 1 the reach swings between 15 and 21 units, once in
    // about 0.83 seconds.
    glm::vec2 grow = s * (kFocusRingReach + kFocusRingBreath * static_cast<float>(phase));
    Rect r = to_screen_rect(st.placement);
    UiQuad q;
    q.texture = sprite->texture;
    q.uv = sprite->uv;
    // Moved out by grow and widened by twice that, to extend equally on both sides: with a grow of
    // 18, 100 by 40 becomes 136 by 76.
    q.rect = {r.x - grow.x, r.y - grow.y, r.w + 2.0f * grow.x, r.h + 2.0f * grow.y};
    q.color.a = st.alpha;
    // A list's viewport would cut the ring of a tile that fills its height: it may reach out.
    if (st.clip)
        q.clip = Rect{st.clip->x - grow.x, st.clip->y - grow.y, st.clip->w + 2.0f * grow.x,
                      st.clip->h + 2.0f * grow.y};
    // Passes the widget's scale, not the grown size, so the sprite's corners keep their size while
    // the ring breathes.
    push_sprite(out, std::move(q), sprite, s);
}

bool shows_focus_ring(const GameObject& o) {
    const Selectable* focused = Ui::events().focused();
    // Holding the focus is not enough: a focused widget in another state shows no ring.
    return focused && &focused->game_object() == &o &&
           focused->state() == Selectable::State::Focused;
}

// The visitor keeps references to both arguments, so they must outlive the walk; draw_canvas owns
// the spot for that long.
UiVisitor drawer(UiDrawList& out, FocusSpot& focus) {
    return [&out, &focus](GameObject& o, const UiNodeState& st) {
        if (st.alpha <= 0.0f) return false;
        if (shows_focus_ring(o)) focus.state = st;
        // Components draw in list order, so on one object a later image or text covers an earlier
        // one.
        for (auto& c : o.components()) {
            if (!c->enabled() || c->destroyed()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                draw_image(out, *image, st);
            else if (auto* text = dynamic_cast<const Text*>(c.get()))
                draw_text(out, *text, st);
        }
        return true;
    };
}

void draw_canvas(UiDrawList& out, const Canvas& canvas) {
    // A fresh spot for each canvas puts the ring above its own canvas but below the canvases drawn
    // after it.
    FocusSpot focus;
    walk_ui(canvas, drawer(out, focus));
    if (focus.state) draw_focus_ring(out, *focus.state);
}

}  // namespace

UiDrawList build_ui_draw_list(const Scene& scene) {
    UiDrawList out;
    // Later canvases append after earlier ones and so paint over them.
    for (const Canvas* c : ui_canvases_in_order(scene)) draw_canvas(out, *c);
    return out;
}

UiDrawList build_ui_draw_list(const Canvas& canvas) {
    UiDrawList out;
    draw_canvas(out, canvas);
    return out;
}

}  // namespace hw
