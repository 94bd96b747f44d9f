/*
 * Draws small scenes into offscreen targets with a real renderer, reads the pixels back and
 * compares them with colours worked out by hand. Most tests follow one order: a render with a
 * camera clears the target, quads, copies or scene items land on it, and read_back fetches the
 * result as a bitmap whose row 0 is the top. The fixture supplies the renderer and the window.
 * Some tests also change process-wide texture and asset settings, which they must put back, or
 * capture the log to check what was reported.
 */
#include "engine/render/render_target.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_images.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "support/gl_fixture.h"
#include "support/required_check.h"

namespace {

// Compares all four channels, alpha included. The small default tolerance allows for rounding when
// colours are blended and stored as bytes.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2) {
    for (int k = 0; k < 4; k++)
        if (std::abs(int(a[k]) - int(b[k])) > tolerance) return false;
    return true;
}

::testing::AssertionResult pixel_is(const hw::Bitmap& img, int x, int y, glm::u8vec4 want,
                                    int tolerance = 2) {
    const glm::u8vec4 got = img.pixel(x, y);
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << int(got.x) << " " << int(got.y) << " "
           << int(got.z) << " " << int(got.w) << ", expected " << int(want.x) << " " << int(want.y)
           << " " << int(want.z) << " " << int(want.w);
}

hw::Camera ortho_camera(glm::vec3 position, glm::vec3 target) {
    hw::Camera c;
    c.projection = hw::Projection::Orthographic;
    // Four world units fill the height, so a 32-pixel target shows 8 pixels per unit.
    c.ortho_half_height = 2.0f;
    c.position = position;
    // The up vector must not run along the view direction. From {0, 5, 0} to the origin the height
    // difference 5 exceeds 0.9 * 5 = 4.5, so z becomes up; from {0, 0, -5} it is 0 and y stays up.
    c.look_at(target, std::abs(target.y - position.y) > 0.9f * glm::length(target - position)
                          ? glm::vec3(0, 0, 1)
                          : glm::vec3(0, 1, 0));
    c.clear_color = {0, 0, 0, 1};
    return c;
}

}  // namespace

using RenderTargetTest = GlTest;

TEST_F(RenderTargetTest, ClearColourAndQuadsLandOnTheirPixels) {
    hw::RenderTarget target(40, 20);
    hw::Camera camera;
    camera.clear_color = {0.2f, 0.4f, 0.6f, 1.0f};
    // An empty draw list still clears the target, which gives the quads a known background.
    renderer->render(camera, std::span<const hw::DrawItem>{}, &target);
    // The far corner is exclusive: the red quad covers columns 4 to 11 and rows 2 to 9, which the
    // four checks around its corners pin down.
    const hw::Quad quads[] = {hw::Quad::rect({4, 2}, {12, 10}, {0, 0}, {1, 1}, {1, 0, 0, 1}),
                              hw::Quad::rect({30, 15}, {40, 20}, {0, 0}, {1, 1}, {0, 1, 0, 0.5f})};
    renderer->draw_quads(nullptr, quads, {}, &target);
    const hw::Bitmap img = renderer->read_back(&target);
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 20);
    EXPECT_TRUE(pixel_is(img, 0, 0, {51, 102, 153, 255}));
    EXPECT_TRUE(pixel_is(img, 4, 2, {255, 0, 0, 255}));  // top-left pixel of the quad: y runs down
    EXPECT_TRUE(pixel_is(img, 11, 9, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 12, 9, {51, 102, 153, 255}));
    EXPECT_TRUE(pixel_is(img, 11, 10, {51, 102, 153, 255}));
    // Each channel is half the quad plus half the background: red 51 / 2 = 26, green (255 + 102) /
    // 2 = 179, blue 153 / 2 = 77, rounded up.
    EXPECT_TRUE(
        pixel_is(img, 35, 17, {26, 179, 77, 255}));  // half-transparent green over the clear colour
    // Both quads were passed in one call and share one draw.
    EXPECT_EQ(renderer->stats().draw_calls, 1);
}

TEST_F(RenderTargetTest, TexturedQuadKeepsImageOrientationAndScissorClips) {
    hw::Bitmap pic(2, 2);
    pic.set_pixel(0, 0, {255, 0, 0, 255});
    pic.set_pixel(1, 0, {0, 255, 0, 255});
    pic.set_pixel(0, 1, {0, 0, 255, 255});
    pic.set_pixel(1, 1, {255, 255, 255, 255});
    auto tex = hw::Texture::from_image(pic);
    // Each texel covers 4 x 4 target pixels; without blending, every quarter is one flat colour
    // that can be compared exactly.
    tex->set_filter(hw::TextureFilter::Nearest);
    hw::RenderTarget target(8, 8);
    hw::Camera camera;
    camera.clear_color = {0, 0, 0, 1};
    renderer->render(camera, std::span<const hw::DrawItem>{}, &target);
    const hw::Quad q = hw::Quad::rect({0, 0}, {8, 8});
    hw::QuadStyle style;
    // Row 5 is the last one drawn; rows 6 and 7 keep the clear colour.
    style.scissor = glm::ivec4(0, 0, 8, 6);
    renderer->draw_quads(tex.get(), std::span(&q, 1), style, &target);
    const hw::Bitmap img = renderer->read_back(&target);
    EXPECT_TRUE(pixel_is(img, 1, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 6, 1, {0, 255, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 1, 5, {0, 0, 255, 255}));
    EXPECT_TRUE(pixel_is(img, 6, 5, {255, 255, 255, 255}));
    EXPECT_TRUE(pixel_is(img, 6, 7, {0, 0, 0, 255}));  // below the scissor box
}

// The game's single renderer lets a texture's pixels go once uploaded: the picture still draws,
// its sampling can still change, and a later renderer that never had it draws white with a line.
TEST_F(RenderTargetTest, ATextureThatLetItsPixelsGoStillDraws) {
    // The switch is static and shared by all textures, so a destructor turns it back on however
    // the test ends.
    struct KeepAgain {
        ~KeepAgain() { hw::Texture::keep_pixels_after_upload(true); }
    } keep_again;
    hw::Texture::keep_pixels_after_upload(false);
    hw::Bitmap pic(2, 1);
    pic.set_pixel(0, 0, {255, 0, 0, 255});
    pic.set_pixel(1, 0, {0, 0, 255, 255});
    auto tex = hw::Texture::from_image(pic);
    hw::RenderTarget target(8, 4);
    hw::Camera camera;
    camera.clear_color = {0, 0, 0, 1};
    const hw::Quad q = hw::Quad::rect({0, 0}, {8, 4});
    // Takes the renderer as a parameter so that the same steps can run again on a second one.
    auto draw = [&](hw::Renderer& r) {
        r.render(camera, std::span<const hw::DrawItem>{}, &target);
        r.draw_quads(tex.get(), std::span(&q, 1), {}, &target);
        return r.read_back(&target);
    };
    // The first draw uploads the texture, and only then are its pixels released; the checks on
    // them must follow it.
    const hw::Bitmap smooth = draw(*renderer);
    EXPECT_TRUE(tex->pixels_released());
    EXPECT_TRUE(tex->pixels().empty());
    // The wide tolerance leaves room for linear filtering: the centre of column 2 falls at 2.5 / 4
    // = 0.625 texels, an eighth of the way from red to blue, which mixes in about 32 of 255.
    EXPECT_TRUE(pixel_is(smooth, 2, 1, {255, 0, 0, 255}, 40));
    tex->set_filter(hw::TextureFilter::Nearest);
    const hw::Bitmap sharp = draw(*renderer);
    EXPECT_TRUE(pixel_is(sharp, 3, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(sharp, 4, 1, {0, 0, 255, 255}));
    // Writing green to the left texel after the release does not show: the next draw is still red.
    tex->update(0, 0, 1, 1, std::vector<uint8_t>{0, 255, 0, 255});
    EXPECT_TRUE(pixel_is(draw(*renderer), 3, 1, {255, 0, 0, 255}));

    // The old renderer goes first, and its uploaded copy with it. The new one finds no pixels to
    // upload, so it draws white and logs a warning.
    renderer.reset();
    hw::Renderer later;
    hw::log::Capture capture;
    EXPECT_TRUE(pixel_is(draw(later), 3, 1, {255, 255, 255, 255}));
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "no pixels left"));
}

// A nine-slice sprite asked for again once its texture let its pixels go (a sheet's cell and the
// whole sheet share one texture) is made without looking into the pixels.
TEST_F(RenderTargetTest, ASpriteOfATextureThatLetItsPixelsGoIsMadeAgain) {
    // Undoes three pieces of shared state: the pixel switch, the store's entry for the texture,
    // and the assets root. A stale entry could otherwise serve a later test that loads the same
    // name.
    struct Restore {
        ~Restore() {
            hw::Texture::keep_pixels_after_upload(true);
            hw::TextureStore::get().remove("box");
            hw::set_assets_root({});
        }
    } restore;
    hw::TempDir dir;
    hw::Bitmap box(4, 4);
    // One colour throughout, so the middle inside the one-pixel borders is flat and the first load
    // can report it.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) box.set_pixel(x, y, {200, 100, 50, 255});
    std::filesystem::create_directories(dir.path() / "Sprites");
    ASSERT_TRUE(box.save_png(dir.path() / "Sprites" / "box.png"));
    hw::TempDir::write(dir.path() / "Sprites" / "borders.txt", "box 1 1 1 1\n");
    hw::set_assets_root(dir.path());
    hw::Texture::keep_pixels_after_upload(false);
    const auto first = hw::load_sprite("box");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->flat_middle);
    hw::RenderTarget target(4, 4);
    const hw::Quad q = hw::Quad::rect({0, 0}, {4, 4});
    // Loading alone does not release the pixels; this draw forces the upload that does.
    renderer->draw_quads(hw::TextureStore::get().find("box")->get(), std::span(&q, 1), {}, &target);
    ASSERT_TRUE((*hw::TextureStore::get().find("box"))->pixels_released());
    const auto again = hw::load_sprite("box");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size, first->size);
    EXPECT_EQ(again->border, first->border);
    // The middle is still one colour, but that can no longer be read, so the sprite reports false.
    // Size and border do not depend on the pixels and stay equal.
    EXPECT_FALSE(again->flat_middle);
}

// Stretched by a whole number of pixels (the world drawn at half size), each source pixel is
// copied unblended into its block; by any other stretch, neighbours blend.
TEST_F(RenderTargetTest, AnEvenStretchCopiesPixelsAndAnUnevenOneBlends) {
    hw::RenderTarget source(4, 2);
    hw::Camera camera;
    camera.clear_color = {0, 0, 1, 1};
    renderer->render(camera, std::span<const hw::DrawItem>{}, &source);
    const hw::Quad left = hw::Quad::rect({0, 0}, {2, 2}, {0, 0}, {1, 1}, {1, 0, 0, 1});
    renderer->draw_quads(nullptr, std::span(&left, 1), {}, &source);
    // From 4 x 2 the first is a stretch by exactly 2, the second by 1.5.
    hw::RenderTarget even(8, 4), uneven(6, 3);
    renderer->blit(source, &even);
    renderer->blit(source, &uneven);
    const hw::Bitmap e = renderer->read_back(&even);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_TRUE(pixel_is(e, x, y,
                                 x < 4 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255)))
                << x << ", " << y;
    // The centre of column 2 maps to 2.5 / 1.5 = 1.67 in the source, between the red centre at 1.5
    // and the blue one at 2.5. A linear blend has about 42 of blue and 213 of red, both well over
    // 20.
    const glm::u8vec4 blended = renderer->read_back(&uneven).pixel(2, 1);
    EXPECT_GT(blended.r, 20);
    EXPECT_GT(blended.b, 20);
}

// The kept picture of the whole screen is a colour-only target: copies and flat quads land on
// it as on any target.
TEST_F(RenderTargetTest, AColourOnlyTargetTakesCopiesAndQuads) {
    // Capturing starts before the targets are made, so an error logged at their creation counts
    // too.
    hw::log::Capture capture;
    hw::RenderTarget world(8, 8);
    hw::RenderTarget picture(8, 8, hw::RenderTarget::Depth::Without);
    EXPECT_FALSE(picture.has_depth());
    hw::Camera camera;
    camera.clear_color = {0.2f, 0.4f, 0.6f, 1.0f};
    renderer->render(camera, std::span<const hw::DrawItem>{}, &world);
    renderer->blit(world, &picture);
    const hw::Quad q = hw::Quad::rect({0, 0}, {4, 4}, {0, 0}, {1, 1}, {1, 0, 0, 1});
    // Covers only the top left quarter, so one picture shows both the quad and the copied colour
    // beside it.
    renderer->draw_quads(nullptr, std::span(&q, 1), {}, &picture);
    const hw::Bitmap img = renderer->read_back(&picture);
    EXPECT_TRUE(pixel_is(img, 1, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 6, 6, {51, 102, 153, 255}));
    EXPECT_FALSE(capture.contains(hw::log::Level::Error, "incomplete"));
}

TEST_F(RenderTargetTest, AlphaAtlasAndDistanceFieldTextTint) {
    // Two rows of two texels, each drawn as 2 x 2 pixels. The same bytes are read first as
    // coverage, then as distances.
    const uint8_t alpha[] = {0, 255, 110, 255};
    auto atlas = hw::Texture::from_r8(2, 2, alpha);
    atlas->set_filter(hw::TextureFilter::Nearest);
    hw::RenderTarget target(8, 4);
    hw::Camera camera;
    camera.clear_color = {0, 0, 0, 1};
    renderer->render(camera, std::span<const hw::DrawItem>{}, &target);
    const hw::Quad glyph = hw::Quad::rect({0, 0}, {4, 4}, {0, 0}, {1, 1}, {1, 1, 0, 1});
    hw::QuadStyle alpha_style;
    alpha_style.sampling = hw::QuadSampling::Alpha;
    renderer->draw_quads(atlas.get(), std::span(&glyph, 1), alpha_style, &target);
    const hw::Quad sdf_quad = hw::Quad::rect({4, 0}, {8, 4}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    hw::QuadStyle sdf;
    sdf.sampling = hw::QuadSampling::DistanceField;
    sdf.outline_color = {1, 0, 0, 1};
    // The texel 110 is about 0.43: too low for the fill, but within this width of the edge, so it
    // takes the outline colour. The texel 0 is beyond both and draws nothing.
    sdf.outline_width = 0.2f;
    renderer->draw_quads(atlas.get(), std::span(&sdf_quad, 1), sdf, &target);
    const hw::Bitmap img = renderer->read_back(&target);
    EXPECT_TRUE(pixel_is(img, 0, 0, {0, 0, 0, 255}));        // alpha 0
    EXPECT_TRUE(pixel_is(img, 3, 0, {255, 255, 0, 255}));    // alpha 1
    EXPECT_TRUE(pixel_is(img, 0, 3, {110, 110, 0, 255}));    // partial alpha
    EXPECT_TRUE(pixel_is(img, 4, 0, {0, 0, 0, 255}));        // outside the glyph and the outline
    EXPECT_TRUE(pixel_is(img, 7, 0, {255, 255, 255, 255}));  // inside: fill colour
    EXPECT_TRUE(pixel_is(img, 4, 3, {255, 0, 0, 255}));      // just outside the edge: outline
}

TEST_F(RenderTargetTest, WorldAxesFacesAndLayers) {
    // A unit box seen from each side must show (faces wound for our view), and world +x must
    // appear on the right when looking along +z.
    hw::MeshBuilder b;
    b.box({1, 1, 1});
    hw::Mesh cube(b.build());
    hw::Material red(hw::shaders::kColorDetailMap);
    red.set_color("_Col1", {1, 0, 0, 1});
    hw::RenderTarget target(32, 32);
    for (glm::vec3 eye : {glm::vec3(0, 0, -5), glm::vec3(0, 0, 5), glm::vec3(5, 0, 0),
                          glm::vec3(-5, 0, 0), glm::vec3(0, 5, 0), glm::vec3(0, -5, 0)}) {
        // A negative scale on one axis reverses the winding of every triangle; the mirrored box
        // must show from all six sides as well.
        for (float mirror : {1.0f, -1.0f}) {
            const hw::DrawItem item{&cube, 0, &red,
                                    glm::scale(glm::mat4(1.0f), glm::vec3(mirror, 1, 1)), 0};
            renderer->render(ortho_camera(eye, glm::vec3(0)), std::span(&item, 1), &target);
            const glm::u8vec4 c = renderer->read_back(&target).pixel(16, 16);
            // Bounds instead of an exact colour, which leaves room for shading to differ from side
            // to side.
            EXPECT_GT(c.x, 80) << "eye " << eye.x << "," << eye.y << "," << eye.z << " mirror "
                               << mirror;
            EXPECT_LT(c.y, 40);
        }
    }
    // At 8 pixels per unit the box's centre moves to column 16 + 1.2 * 8 = 25.6, so column 28 is
    // inside it and column 3 is far to its left.
    const hw::DrawItem right{&cube, 0, &red, glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0, 0)),
                             0};
    renderer->render(ortho_camera({0, 0, -5}, glm::vec3(0)), std::span(&right, 1), &target);
    hw::Bitmap img = renderer->read_back(&target);
    EXPECT_GT(img.pixel(28, 16).x, 80);
    EXPECT_TRUE(pixel_is(img, 3, 16, {0, 0, 0, 255}));

    hw::Camera masked = ortho_camera({0, 0, -5}, glm::vec3(0));
    // Clears bit 3 alone; the item's last field puts it on layer 3, so this camera skips it and
    // the centre stays black.
    masked.culling_mask = ~(1u << 3);
    const hw::DrawItem hidden{&cube, 0, &red, glm::mat4(1.0f), 3};
    renderer->render(masked, std::span(&hidden, 1), &target);
    EXPECT_TRUE(pixel_is(renderer->read_back(&target), 16, 16, {0, 0, 0, 255}));
}

TEST_F(RenderTargetTest, ViewportAndClearModes) {
    hw::RenderTarget target(20, 10);
    hw::Camera full;
    full.clear_color = {1, 0, 0, 1};
    renderer->render(full, std::span<const hw::DrawItem>{}, &target);
    hw::Camera right_half;
    // Fractions of the target: the right half starts at column 10. OpenGL's clear ignores the
    // viewport, so the blue must be confined in some other way or it would wipe out the red half.
    right_half.viewport = {0.5f, 0, 0.5f, 1};
    right_half.clear_color = {0, 0, 1, 1};
    renderer->render(right_half, std::span<const hw::DrawItem>{}, &target);
    hw::Camera none;
    // With no clear and nothing to draw, this pass must leave both halves as they were.
    none.clear = hw::ClearMode::None;
    renderer->render(none, std::span<const hw::DrawItem>{}, &target);
    const hw::Bitmap img = renderer->read_back(&target);
    EXPECT_TRUE(pixel_is(img, 2, 5, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 17, 5, {0, 0, 255, 255}));
}

TEST_F(RenderTargetTest, WindowFramebufferReadsBackAndTargetsResize) {
    hw::Camera camera;
    camera.clear_color = {0, 1, 0, 1};
    renderer->render(camera, std::span<const hw::DrawItem>{});
    // Read before the swap, since the contents of the back buffer are undefined after it.
    const hw::Bitmap screen = renderer->read_back();
    ASSERT_EQ(screen.width, window->drawable_size().x);
    EXPECT_TRUE(pixel_is(screen, 5, 5, {0, 255, 0, 255}));
    window->swap();

    hw::RenderTarget target(4, 4);
    renderer->render(camera, std::span<const hw::DrawItem>{}, &target);
    // The target is drawn again at its new size. Pixel (15, 7) is the new far corner, outside the
    // old 4 x 4 area, so it is green only if storage and viewport both grew.
    target.resize(16, 8);
    renderer->render(camera, std::span<const hw::DrawItem>{}, &target);
    const hw::Bitmap img = renderer->read_back(&target);
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 8);
    EXPECT_TRUE(pixel_is(img, 15, 7, {0, 255, 0, 255}));
}

TEST_F(RenderTargetTest, ShadersAlsoCompileAsGlslEs) {
    bool supported = false;
    const auto failures = renderer->check_gles_shaders(&supported);
    // Support is checked first, because a list of failures means nothing on a driver that does not
    // take the language.
    if (!supported) HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "driver takes no GLSL ES shaders";
    for (const auto& f : failures) ADD_FAILURE() << f;
}

TEST_F(RenderTargetTest, LinesAndParticlesDrawWhereTheyAre) {
    hw::RenderTarget target(32, 32);
    hw::Camera cam = ortho_camera({0, 5, 0}, glm::vec3(0));  // from above, +z up the picture
    const glm::vec3 pts[] = {{-3, 0, 1}, {3, 0, 1}};
    hw::Material line_mat(hw::shaders::kLine);
    line_mat.set_color("_Color", {1, 0, 0, 1});
    hw::ParticleSettings ps;
    // Without speed or gravity the dot stays at z = -1, which is 8 pixels below the centre row, at
    // row 24.
    ps.start_velocity = glm::vec3(0);
    ps.gravity = glm::vec3(0);
    ps.start_size = 1.0f;
    // A single key holds its colour for the whole life.
    ps.color_over_life.keys = {{0, {0, 0, 1, 1}}};
    hw::ParticleSystem particles(ps);
    particles.set_position({0, 0, -1});
    particles.burst(1);
    hw::Material dot(hw::shaders::kParticle);
    // The item's white leaves the material's red unchanged. Items point to their material and
    // particles, so these must outlive the render call.
    const hw::LineItem line{pts, 0.5f, glm::vec4(1.0f), &line_mat, 0};
    const hw::ParticleItem puff{&particles, &dot, 0};
    renderer->render(cam, hw::RenderList{{}, std::span(&line, 1), std::span(&puff, 1), {}},
                     &target);
    hw::Bitmap img = renderer->read_back(&target);
    EXPECT_TRUE(pixel_is(img, 16, 8, {255, 0, 0, 255}));  // z = 1 is a quarter from the top
    EXPECT_TRUE(pixel_is(img, 16, 16, {0, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(img, 16, 24, {0, 0, 255, 255}));  // the dot's centre
    EXPECT_TRUE(pixel_is(img, 20, 24, {0, 0, 0, 255}));    // the dot's rim is transparent
    // One draw for the line and one for the particles.
    EXPECT_EQ(renderer->stats().draw_calls, 2);

    hw::log::Capture capture;
    // This shader is not made for lines, so the item is skipped with a message.
    hw::Material wrong(hw::shaders::kColorDetailMap);
    const hw::LineItem bad{pts, 0.5f, glm::vec4(1.0f), &wrong, 0};
    // Both passes belong to one frame. The message appears once although the item is refused
    // twice, which keeps a bad material from flooding the log.
    renderer->begin_frame();
    for (int i = 0; i < 2; i++)
        renderer->render(cam, hw::RenderList{{}, std::span(&bad, 1), {}, {}}, &target);
    EXPECT_EQ(capture.count("cannot draw a line"), 1u);
    EXPECT_EQ(renderer->stats().draw_calls, 0);
}
