/*
 * Turns a scene into draw calls in a fixed order: cameras with a target of their own, then the
 * world with its backdrops, then the interface, then the cameras that lie over the interface. The
 * world goes either straight to the output or into its own target that is stretched over it, and
 * the two caches decide which rectangles are drawn again. Rectangles therefore exist in two pixel
 * spaces, the world's and the output's, and the helpers at the top convert between them. All
 * interface drawing goes to target_, which render() redirects for a while and then puts back.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera_component.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_rects.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text/text_engine.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace hw {
namespace {

// The position is cut to whole pixels while the size is rounded to the nearest: x 10.6 and width
// 20.5 become 10 and 21. No clip stays no scissor.
std::optional<glm::ivec4> scissor_of(const std::optional<Rect>& clip) {
    if (!clip) return std::nullopt;
    return glm::ivec4(static_cast<int>(clip->x), static_cast<int>(clip->y),
                      static_cast<int>(clip->w + 0.5f), static_cast<int>(clip->h + 0.5f));
}

Quad quad_of(const UiQuad& q) {
    return Quad::rect(q.rect.min(), q.rect.max(), q.uv.min(), q.uv.max(), q.color);
}

// Whole pixels under opaque colour fills, which hide whatever the world draws there.
std::vector<glm::ivec4> covered_by(const std::vector<UiDrawList>& lists) {
    std::vector<glm::ivec4> out;
    for (const UiDrawList& list : lists)
        for (const UiDrawCommand& cmd : list.commands) {
            // Only untextured quads of full alpha count. Text, textured quads and translucent
            // fills may let the world show through.
            const auto* q = std::get_if<UiQuad>(&cmd);
            if (!q || !q->texture.empty() || q->color.a < 1.0f) continue;
            const Rect r = q->clip ? intersect(q->rect, *q->clip) : q->rect;
            // Rounding inwards leaves out pixels that are only partly filled: a fill from x 10.2
            // to 50.7 covers pixels 11 to 49, so x 11 and width 39.
            const glm::ivec2 a(glm::ceil(r.min())), b(glm::floor(r.max()));
            if (b.x > a.x && b.y > a.y) out.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
        }
    return out;
}

// The covered rectangles in the pixels of a view drawn smaller by `ratio`, shrunk to whole pixels
// that stay inside them, less the border pixel that stretching blends into the uncovered pixels
// beside them.
std::vector<glm::ivec4> scaled(const std::vector<glm::ivec4>& rects, glm::vec2 ratio) {
    std::vector<glm::ivec4> out;
    for (const glm::ivec4& r : rects) {
        // At a ratio of 0.5, x 100 with width 200 spans 50 to 150 and shrinks to 51 to 149, a
        // width of 98. Rectangles too small to survive this are dropped.
        const glm::ivec2 a = glm::ivec2(glm::ceil(glm::vec2(r.x, r.y) * ratio)) + 1;
        const glm::ivec2 b = glm::ivec2(glm::floor(glm::vec2(r.x + r.z, r.y + r.w) * ratio)) - 1;
        if (b.x > a.x && b.y > a.y) out.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
    }
    return out;
}

Rect scaled(const Rect& r, glm::vec2 ratio) {
    return {r.x * ratio.x, r.y * ratio.y, r.w * ratio.x, r.h * ratio.y};
}

// A backdrop canvas drawn into the smaller view of the world (text keeps its proportions by the
// height).
UiDrawList scaled(UiDrawList list, glm::vec2 ratio) {
    // The list is taken by value, so the caller's copy keeps its output pixels.
    for (UiDrawCommand& cmd : list.commands) {
        if (auto* q = std::get_if<UiQuad>(&cmd)) {
            q->rect = scaled(q->rect, ratio);
            if (q->clip) q->clip = scaled(*q->clip, ratio);
        } else {
            auto& t = std::get<UiTextDraw>(cmd);
            t.rect = scaled(t.rect, ratio);
            t.pixel_scale *= ratio.y;
            if (t.clip) t.clip = scaled(*t.clip, ratio);
        }
    }
    return list;
}

// The list drawn only inside `clip` as well.
UiDrawList clipped(UiDrawList list, const Rect& clip) {
    // Quads and text both have a clip, so one generic visitor narrows either kind.
    for (UiDrawCommand& cmd : list.commands)
        std::visit([&](auto& c) { c.clip = intersect(c.clip, clip); }, cmd);
    return list;
}

// One pair of id and version for each textured quad, in drawing order, so that a list of equal
// quads can still be told apart when the contents of a texture changed. A texture the store does
// not have gives (0, 0), which keeps one entry per textured quad.
std::vector<glm::u64vec2> textures_of(const std::vector<UiDrawList>& lists) {
    std::vector<glm::u64vec2> out;
    for (const UiDrawList& list : lists)
        for (const UiDrawCommand& cmd : list.commands) {
            const auto* q = std::get_if<UiQuad>(&cmd);
            if (!q || q->texture.empty()) continue;
            const std::shared_ptr<Texture>* found = TextureStore::get().find(q->texture);
            out.push_back(found ? glm::u64vec2((*found)->id(), (*found)->version())
                                : glm::u64vec2(0));
        }
    return out;
}

// The interface drawn only inside `clip`, without the quads beside it.
UiDrawList within(const UiDrawList& list, const Rect& clip) {
    UiDrawList out;
    for (const UiDrawCommand& cmd : list.commands) {
        if (const auto* q = std::get_if<UiQuad>(&cmd)) {
            // A quad is judged by what its own clip leaves visible, not by its full rectangle.
            // Text is kept whatever its place and only has its clip narrowed.
            const Rect r = intersect(clip, intersect(q->clip, q->rect));
            if (r.w <= 0 || r.h <= 0) continue;
        }
        out.commands.push_back(cmd);
        std::visit([&](auto& c) { c.clip = intersect(c.clip, clip); }, out.commands.back());
    }
    return out;
}

// Rectangles of the world's target in the output's pixels, grown by what stretching blends in.
std::vector<glm::ivec4> in_output(const std::vector<glm::ivec4>& rects, glm::vec2 ratio,
                                  glm::ivec2 out_size) {
    std::vector<glm::ivec4> out;
    for (const glm::ivec4& r : rects) {
        // The box holds two corners, not a corner and a size. At a ratio of 0.5, x 10 with width
        // 20 grows to 9 to 31, becomes 18 to 62 in the output, and pixels_round widens that to 17
        // to 63.
        const glm::vec4 box(glm::vec2(r.x - 1, r.y - 1) / ratio,
                            glm::vec2(r.x + r.z + 1, r.y + r.w + 1) / ratio);
        if (const auto p = pixels_round(box, out_size)) out.push_back(*p);
    }
    return out;
}

// The rectangle of the largest area, the first one on a tie, or nothing for an empty list.
std::optional<glm::ivec4> largest(const std::vector<glm::ivec4>& rects) {
    const auto it = std::max_element(rects.begin(), rects.end(), [](const auto& a, const auto& b) {
        return static_cast<long>(a.z) * a.w < static_cast<long>(b.z) * b.w;
    });
    if (it == rects.end()) return std::nullopt;
    return *it;
}

}  // namespace

// The renderer is held by reference and has to outlive this object.
SceneRenderer::SceneRenderer(Renderer& renderer) : renderer_(renderer) {}

SceneRenderer::~SceneRenderer() = default;

// Rebuilds the three item lists from the active components. The items point into meshes, materials
// and particle systems that the components own, so they hold only until the scene changes;
// render() gathers again before it draws.
void SceneRenderer::gather(Scene& scene) {
    draws_.clear();
    lines_.clear();
    particles_.clear();
    for (MeshRenderer* r : scene.find_components<MeshRenderer>()) {
        if (!r->is_active_and_enabled() || !r->mesh || r->materials.empty()) continue;
        const GameObject& o = r->game_object();
        const glm::mat4& world = o.world_matrix();
        auto layer = static_cast<uint32_t>(o.layer());
        for (int i = 0; i < r->mesh->sub_mesh_count(); i++) {
            // Sub-meshes beyond the last material share it: three sub-meshes with two materials
            // use 0, 1 and 1. The check for empty materials above keeps size() - 1 from wrapping
            // round.
            size_t m = std::min(static_cast<size_t>(i), r->materials.size() - 1);
            draws_.push_back({r->mesh.get(), i, &r->materials[m], world, layer});
        }
    }
    for (LineRenderer* l : scene.find_components<LineRenderer>()) {
        if (!l->is_active_and_enabled()) continue;
        const auto& pts = l->world_points();
        // A line needs two points to have a segment.
        if (pts.size() < 2) continue;
        lines_.push_back({pts, l->width, l->color, &l->material,
                          static_cast<uint32_t>(l->game_object().layer())});
    }
    for (ParticleEmitter* p : scene.find_components<ParticleEmitter>()) {
        if (!p->is_active_and_enabled()) continue;
        particles_.push_back(
            {&p->system, &p->material, static_cast<uint32_t>(p->game_object().layer())});
    }
}

void SceneRenderer::render(Scene& scene, glm::ivec2 screen_size, RenderTarget* target) {
    target_ = target;
    renderer_.begin_frame();
    renderer_.set_screen_size(screen_size);
    gather(scene);
    // Without an active light component the renderer keeps the light it was last given.
    if (auto* light = scene.find_component<DirectionalLightComponent>();
        light && light->is_active_and_enabled()) {
        DirectionalLight l;
        l.direction = light->game_object().forward();
        l.color = light->color;
        l.ambient_sky = light->ambient_sky;
        l.ambient_ground = light->ambient_ground;
        renderer_.set_light(l);
    }
    std::vector<CameraComponent*> cameras;
    for (CameraComponent* c : scene.find_components<CameraComponent>())
        if (c->is_active_and_enabled()) cameras.push_back(c);
    // Lower depths draw first; the stable sort keeps cameras of equal depth in the order the scene
    // lists them, so their order does not flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](auto* a, auto* b) { return a->depth < b->depth; });
    // Canvases with a negative sort order are backdrops: drawn after the clear, behind the world.
    std::vector<const Canvas*> back;
    std::vector<UiDrawList> front;
    for (const Canvas* c : ui_canvases_in_order(scene)) {
        if (c->sort_order < 0)
            back.push_back(c);
        else
            front.push_back(build_ui_draw_list(*c));
    }
    // Has to be taken here, in output pixels, because `front` may be moved into the frame cache
    // further down.
    const std::vector<glm::ivec4> covered = covered_by(front);
    Camera blank;
    blank.clear_color =
        cameras.empty() ? glm::vec4(0, 0, 0, 1) : cameras.front()->settings.clear_color;
    const float scale = resolution_.scale();
    if (scale != last_scale_) {
        log::info("The world is drawn at " + std::to_string(std::lround(scale * 100)) +
                  " % of the screen's resolution");
        last_scale_ = scale;
    }
    const glm::ivec2 out_size = target_ ? target_->size() : screen_size;
    // Truncated, but at least one pixel each way: 1366 x 768 at a scale of 0.7 gives 956 x 537.
    const glm::ivec2 world_size =
        scale < 1.0f ? glm::max(glm::ivec2(glm::vec2(out_size) * scale), glm::ivec2(1)) : out_size;
    // Taken from the real sizes, not from the scale, because truncation makes the two axes differ
    // slightly: 956 / 1366 is about 0.6999 and 537 / 768 about 0.6992.
    const glm::vec2 ratio = glm::vec2(world_size) / glm::vec2(out_size);
    std::vector<glm::ivec4> world_covered = scale < 1.0f ? scaled(covered, ratio) : covered;
    std::vector<UiDrawList> backdrops;
    for (const Canvas* c : back)
        backdrops.push_back(scale < 1.0f ? scaled(build_ui_draw_list(*c), ratio)
                                         : build_ui_draw_list(*c));

    // The world drawn smaller, or kept from frame to frame, goes into a target of its own and is
    // copied (stretched) over the output after.
    std::vector<CameraComponent*> world_cameras;
    // Cameras with their own target and those over the interface are drawn apart from the world,
    // before and after it.
    for (CameraComponent* c : cameras)
        if (!c->over_interface && !c->target) world_cameras.push_back(c);
    // What holds unless the world cache says otherwise: the whole view is drawn, and into a target
    // of its own only when it is smaller than the output.
    WorldCache::Frame frame{scale < 1.0f, {{0, 0, world_size.x, world_size.y}}};
    const WorldView* kept_view = nullptr;
    // The cache is asked only for a view from one camera with no lines and no live particles; an
    // emitter that has no particles at the moment does not rule it out.
    if (world_cameras.size() == 1 && lines_.empty() &&
        std::all_of(particles_.begin(), particles_.end(),
                    [](const ParticleItem& p) { return p.system->particles().empty(); })) {
        // Read before the backdrops are moved into the cache, which leaves the local list without
        // its commands.
        std::vector<glm::u64vec2> textures = textures_of(backdrops);
        frame = world_cache_.update({world_size, world_cameras.front()->world_camera(),
                                     renderer_.light(), blank.clear_color, std::move(world_covered),
                                     std::move(backdrops), std::move(textures)},
                                    draws_, scale < 1.0f);
        kept_view = &world_cache_.view();
    } else {
        // The kept picture misses what this frame draws, so it must not be taken up again by a
        // later one.
        world_cache_.forget();
    }
    // The kept view's lists equal this frame's: moved into it, not copied.
    const std::vector<glm::ivec4>& covered_world = kept_view ? kept_view->covered : world_covered;
    const std::vector<UiDrawList>& backdrop_lists = kept_view ? kept_view->backdrops : backdrops;
    RenderTarget* const out = target_;
    RenderTarget* const world = frame.into_target ? &kept_target(world_target_, world_size) : out;
    // The backdrops go behind the first camera that clears the whole of the world's view, after
    // its opaque meshes, so that only the pixels the store leaves uncovered are shaded.
    CameraComponent* backdrop_camera = nullptr;
    if (!back.empty() && !world_cameras.empty()) {
        const Camera cam = world_cameras.front()->world_camera();
        // A camera that covers only part of the view, or does not clear the colour, would leave
        // backdrops missing or drawn over; then the separate pass further down draws them first.
        if (cam.clear == ClearMode::Color && cam.viewport == glm::vec4(0, 0, 1, 1))
            backdrop_camera = world_cameras.front();
    }
    // The list of covered rectangles stays empty here: the interface does not hide anything in a
    // camera's own target, nor anything drawn on top of it.
    const RenderList list{draws_, lines_, particles_, {}};
    // These targets are filled before the world and the interface are drawn, so whatever samples
    // them there gets this frame's picture.
    for (CameraComponent* c : cameras) {
        if (!c->target) continue;
        Camera cam = c->world_camera();
        // Clearing depth alone leaves the colours already in the target in place.
        if (c->over_interface) cam.clear = ClearMode::DepthOnly;
        renderer_.render(cam, list, c->target.get());
    }
    // The rectangles drawn again do not overlap (the whole view is one): each camera draws all
    // of them from one plan.
    const RenderList under_interface{draws_, lines_, particles_, covered_world};
    // Draws the backdrops inside one rectangle of the world's view. It is called once per redrawn
    // rectangle, either by the renderer in the middle of a camera's render or by the loop below.
    auto draw_backdrops = [&](const glm::ivec4& rect) {
        const Rect clip{static_cast<float>(rect.x), static_cast<float>(rect.y),
                        static_cast<float>(rect.z), static_cast<float>(rect.w)};
        // render_ui draws into target_, so it points at the world for these calls and must return
        // to the output, which later steps rely on.
        target_ = world;
        for (const UiDrawList& l : backdrop_lists) render_ui(clipped(l, clip));
        target_ = out;
    };
    // With no camera to carry the backdrops, a blank camera with nothing to draw clears each
    // rectangle and the backdrops follow. This is also needed for a target that still holds an
    // earlier frame, and when no camera exists to clear the output.
    if (!backdrop_camera && (world != out || cameras.empty() || !back.empty()))
        for (const glm::ivec4& rect : frame.redraw) {
            renderer_.render(blank, RenderList{}, world, std::span(&rect, 1));
            draw_backdrops(rect);
        }
    for (CameraComponent* c : world_cameras) {
        Camera cam = c->world_camera();
        if (c == backdrop_camera) {
            renderer_.render(cam, under_interface, world, frame.redraw, draw_backdrops);
            continue;
        }
        // The backdrops are already there, and a colour clear would wipe them out.
        if (!back.empty() && cam.clear == ClearMode::Color) cam.clear = ClearMode::DepthOnly;
        renderer_.render(cam, under_interface, world, frame.redraw);
    }
    // With the world kept and the interface still, the whole picture is kept as well and put
    // together again only where something changed.
    const std::vector<glm::ivec4> whole_world{{0, 0, world_size.x, world_size.y}};
    // No list means the whole world was drawn again, while an empty list means that none of it
    // was.
    std::optional<std::vector<glm::ivec4>> world_changes;
    if (frame.into_target && frame.redraw != whole_world)
        world_changes = in_output(frame.redraw, ratio, out_size);
    FrameCache::Frame composed;
    // The composed picture is built by copying from the world's target, so it is kept only when
    // there is one.
    if (frame.into_target) {
        std::vector<glm::u64vec2> textures = textures_of(front);
        composed =
            frame_cache_.update(out_size, world_changes, std::move(front), std::move(textures));
    } else {
        frame_cache_.forget();
    }
    // After the update `front` has been moved from, and the cache holds the lists to draw.
    const std::vector<UiDrawList>& interface = frame.into_target ? frame_cache_.interface() : front;
    if (composed.kept) {
        // Only copied into and drawn flat on: no depth buffer.
        RenderTarget& picture = kept_target(frame_target_, out_size, RenderTarget::Depth::Without);
        // In each changed rectangle the world is copied first and then the interface is drawn over
        // it, clipped to that rectangle so that translucent quads do not blend a second time onto
        // pixels that were kept.
        for (const glm::ivec4& rect : composed.redraw) {
            renderer_.blit(*world, &picture, std::span(&rect, 1));
            const Rect clip{static_cast<float>(rect.x), static_cast<float>(rect.y),
                            static_cast<float>(rect.z), static_cast<float>(rect.w)};
            target_ = &picture;
            for (const UiDrawList& l : interface) render_ui(within(l, clip));
            target_ = out;
        }
        // Runs even when no rectangle changed, since the output itself is not what is kept.
        renderer_.blit(picture, out);
    } else {
        // The two differ only when the world has its own target, so `world` is not null here.
        if (world != out) {
            // The stretch skips the largest opaque interface rectangle, which is painted over
            // anyway. Without one the list is empty, and blit then copies the whole.
            const std::optional<glm::ivec4> hole = largest(covered);
            renderer_.blit(*world, out, hole ? around(out_size, *hole) : std::vector<glm::ivec4>{});
        }
        for (const UiDrawList& l : interface) render_ui(l);
    }
    // Drawn last and onto the finished picture, so only the depth is cleared. target_ is the
    // output again by now.
    for (CameraComponent* c : cameras) {
        if (!c->over_interface || c->target) continue;
        Camera cam = c->world_camera();
        cam.clear = ClearMode::DepthOnly;
        renderer_.render(cam, list, target_);
    }
    stats_ = renderer_.stats();
}

// Creates the target on first use and resizes it only when the size differs, so its contents last
// from frame to frame. `depth` counts only at creation; a later call with another value does not
// change an existing target.
RenderTarget& SceneRenderer::kept_target(std::unique_ptr<RenderTarget>& target, glm::ivec2 size,
                                         RenderTarget::Depth depth) {
    if (!target)
        target = std::make_unique<RenderTarget>(size.x, size.y, depth);
    else if (target->size() != size)
        target->resize(size.x, size.y);
    return *target;
}

void SceneRenderer::draw_quad_batch(const std::string& texture, const std::vector<Quad>& quads,
                                    const std::optional<glm::ivec4>& scissor) {
    if (quads.empty()) return;
    const Texture* tex = nullptr;
    if (!texture.empty()) {
        const std::shared_ptr<Texture>* found = TextureStore::get().find(texture);
        // A null texture would draw the quads as solid colour, so a batch whose texture is not in
        // the store is dropped instead.
        if (!found) return;
        tex = found->get();
    }
    QuadStyle style;
    style.scissor = scissor;
    renderer_.draw_quads(tex, quads, style, target_);
}

// Joins neighbouring quads that share a texture and a scissor into one draw call without changing
// their order, since later commands lie on top. Quads with textures A, A, B, A take three calls,
// not two.
void SceneRenderer::render_ui(const UiDrawList& list) {
    std::string batch_texture;
    std::optional<glm::ivec4> batch_scissor;
    std::vector<Quad> batch;
    auto flush = [&] {
        draw_quad_batch(batch_texture, batch, batch_scissor);
        batch.clear();
    };
    for (const UiDrawCommand& cmd : list.commands) {
        if (const auto* q = std::get_if<UiQuad>(&cmd)) {
            auto sc = scissor_of(q->clip);
            // The flush has to come before the batch's texture and scissor are overwritten, as it
            // draws with the old ones.
            if (!batch.empty() && (q->texture != batch_texture || sc != batch_scissor)) flush();
            batch_texture = q->texture;
            batch_scissor = sc;
            batch.push_back(quad_of(*q));
        } else {
            // Quads listed before the text must lie under it, so they are drawn first.
            flush();
            draw_text(std::get<UiTextDraw>(cmd));
        }
    }
    flush();
}

// Gives the GPU texture of an atlas page, uploading it again when the page's version has moved on.
// The pointer belongs to pages_ and holds until that page is next replaced; a page the atlas does
// not have gives null.
const Texture* SceneRenderer::atlas_page(int page) {
    const auto& pages = TextEngine::get().atlas().pages();
    if (page < 0 || page >= static_cast<int>(pages.size())) return nullptr;
    auto i = static_cast<size_t>(page);
    if (pages_.size() <= i) {
        pages_.resize(i + 1);
        page_versions_.resize(i + 1, 0);
    }
    const AtlasPage& p = pages[i];
    // The null check makes the first request upload even when the page's version equals the
    // initial 0.
    if (!pages_[i] || page_versions_[i] != p.version) {
        pages_[i] = Texture::from_r8(p.width, p.height, p.pixels);
        page_versions_[i] = p.version;
    }
    return pages_[i].get();
}

void SceneRenderer::draw_text(const UiTextDraw& t) {
    // A scale of zero would also be divided by in the layout call.
    if (t.text.empty() || t.pixel_scale <= 0) return;
    TextEngine& engine = TextEngine::get();
    // The layout takes its box in unscaled units: a rectangle 400 pixels wide at a scale of 2 is
    // laid out 200 wide. What comes back is in pixels relative to the rectangle's corner, so below
    // only the origin is added.
    TextLayout layout =
        engine.layout(t.text, t.style, t.rect.size() / t.pixel_scale, t.pixel_scale);
    const glm::vec2 origin = t.rect.min();
    const auto scissor = scissor_of(t.clip);
    // Glyphs by atlas page and by how much they are thickened (faked bold), each set one call
    // with the text's outline.
    std::vector<Quad> quads;
    const auto& pages = engine.atlas().pages();
    for (size_t page = 0; page < pages.size(); page++) {
        std::vector<float> grows;
        float px_per_em = 0;
        for (const GlyphQuad& g : layout.glyphs) {
            if (g.page != static_cast<int>(page)) continue;
            px_per_em = g.px_per_em;
            // Exact comparison of floats works here because the values are copied from the glyphs,
            // never computed; the second pass over the glyphs relies on the same.
            if (std::find(grows.begin(), grows.end(), g.grow_em) == grows.end())
                grows.push_back(g.grow_em);
        }
        // Still 0 when no glyph of this text lies on the page.
        if (px_per_em <= 0) continue;
        QuadStyle style;
        style.sampling = QuadSampling::DistanceField;
        style.scissor = scissor;
        if (t.style.outline_width > 0) {
            style.outline_color = t.style.outline_color;
            // The outline fades with the text: an outline alpha of 0.8 on text of alpha 0.5 is
            // drawn at 0.4.
            style.outline_color.w *= t.style.color.w;
            float px = t.style.outline_width * t.pixel_scale;
            style.outline_width = std::min(px * GlyphAtlas::value_per_pixel(px_per_em), 0.45f);
        }
        // Each field carries a wide margin for outlines; drawing only the part this text can
        // colour (outline, bold growth, a pixel of smoothing) saves shading empty texels.
        const float field_per_value = 255.0f / GlyphAtlas::distance_scale;
        // Atlas texels per drawn pixel: text drawn at half the atlas's em size has 2, so the
        // two-pixel term below keeps 4 texels.
        const float field_per_pixel = GlyphAtlas::px_per_em / px_per_em;
        const glm::vec2 page_size(pages[page].width, pages[page].height);
        for (float grow : grows) {
            quads.clear();
            for (const GlyphQuad& g : layout.glyphs) {
                if (g.page != static_cast<int>(page) || g.grow_em != grow) continue;
                // Texels of margin to keep: the outline, the bold growth, two drawn pixels and one
                // texel more. When this exceeds the padding, the inset is 0 and the whole field is
                // drawn.
                const float keep = style.outline_width * field_per_value +
                                   grow * GlyphAtlas::px_per_em + 2.0f * field_per_pixel + 1.0f;
                const float inset = std::max(static_cast<float>(GlyphAtlas::padding) - keep, 0.0f);
                const glm::vec2 field = (g.uv_max - g.uv_min) * page_size;
                // The inset as a fraction of the glyph's field on each side: 4 texels of a 40 x 20
                // field give 0.1 and 0.2. The lower bound of 1 avoids dividing by zero, and the
                // cap of 0.5 keeps opposite sides from crossing.
                const glm::vec2 f =
                    glm::min(glm::vec2(inset) / glm::max(field, glm::vec2(1)), glm::vec2(0.5f));
                // The corners span a parallelogram (slanted for italics): move along its edges.
                const glm::vec2 c0 = g.corners[0] + origin;
                const glm::vec2 du = g.corners[1] - g.corners[0], dv = g.corners[3] - g.corners[0];
                Quad q;
                q.corners = {c0 + du * f.x + dv * f.y, c0 + du * (1 - f.x) + dv * f.y,
                             c0 + du * (1 - f.x) + dv * (1 - f.y), c0 + du * f.x + dv * (1 - f.y)};
                // Trimmed by the same fractions as the corners; otherwise the glyph would be
                // stretched.
                q.uv_min = g.uv_min + (g.uv_max - g.uv_min) * f;
                q.uv_max = g.uv_max - (g.uv_max - g.uv_min) * f;
                q.color = g.color;
                quads.push_back(q);
            }
            // The edge belongs to the style of a whole call, which is why each growth needs a call
            // of its own.
            style.edge = GlyphAtlas::edge_value(grow);
            renderer_.draw_quads(atlas_page(static_cast<int>(page)), quads, style, target_);
        }
    }
    // Underlines and strikethroughs go on top of the glyphs, as plain quads in one call.
    std::vector<Quad> bars;
    for (const auto* set : {&layout.underlines, &layout.strikethroughs})
        for (const TextRect& r : *set)
            bars.push_back(Quad::rect(r.min + origin, r.max + origin, {0, 0}, {1, 1}, r.color));
    if (!bars.empty()) {
        QuadStyle style;
        style.scissor = scissor;
        renderer_.draw_quads(nullptr, bars, style, target_);
    }
    for (const SpritePlacement& sp : layout.sprites) {
        const RichSprite& ref = layout.sprite_refs[static_cast<size_t>(sp.sprite)];
        // Sprites are looked up as "sheet/name", and unknown ones are skipped. Each is its own
        // call, drawn over glyphs and bars.
        const Sprite* s = Ui::sprites().find(ref.sheet + "/" + ref.name);
        if (!s) continue;
        std::vector<Quad> one{
            Quad::rect(sp.min + origin, sp.max + origin, s->uv.min(), s->uv.max(), sp.color)};
        draw_quad_batch(s->texture, one, scissor);
    }
}

}  // namespace hw
