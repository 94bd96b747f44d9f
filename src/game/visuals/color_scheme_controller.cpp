/*
 * Picks the colours of a level and puts them on its objects. A load first looks for a scheme
 * stored for the level number and falls back to a generated one when that is absent or unusable;
 * either way curr_scheme is filled before the waiting callback runs. The colouring functions are
 * static and do not read curr_scheme: callers pass the colours in, and these go both to the
 * renderer's materials and to an AppliedColors record, which is kept even on a model without a
 * renderer.
 */
#include "game/visuals/color_scheme_controller.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/asset_loader.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_controller.h"
#include "game/visuals/color_scheme_loader.h"
#include "game/visuals/scenery_coloring.h"

void ColorSchemeController::ResetStatics() {
    s_loadedPrefabHandle.clear();
    s_hasLoaded = false;
}

void ColorSchemeController::LoadColorScheme(std::function<void()> on_loaded) {
    on_loaded_ = std::move(on_loaded);
    // The handle is static and outlives this component, so a scheme loaded for an earlier level is
    // released here, before the new look-up can overwrite its address.
    if (s_hasLoaded) {
        if (!s_loadedPrefabHandle.empty()) hw::AssetLoader::get().release(s_loadedPrefabHandle);
        s_loadedPrefabHandle.clear();
        s_hasLoaded = false;
    }
    start_routine(
        LookUpStoredScheme(ColorSchemeLoader::StoredSchemeAddress(GameController::level_number)));
}

hw::Routine ColorSchemeController::LookUpStoredScheme(std::string address) {
    // The look-up answers in a later frame, as an asset loader's does.
    co_await hw::next_frame();
    if (!hw::AssetLoader::get().exists(address)) {
        GenerateColorSchemeAndNotify();
        co_return;
    }
    s_loadedPrefabHandle = address;
    hw::AssetLoader::get().instantiate(
        address, nullptr, [this, address](hw::GameObject* object, const std::string& error) {
            // A null object and an object without the holder component end the same way, in a
            // generated scheme.
            auto* holder = object ? object->get_component<ColorSchemeHolderComponent>() : nullptr;
            if (!holder) {
                hw::log::error("Failed to load color scheme prefab at address: " + address +
                               (error.empty() ? "" : " (" + error + ")"));
                // A generated scheme keeps the level playable.
                GenerateColorSchemeAndNotify();
                return;
            }
            // The scheme is copied out before Notify, as the callback may already read
            // curr_scheme.
            curr_scheme = holder->scheme;
            s_hasLoaded = true;
            Notify();
        });
}

void ColorSchemeController::GenerateColorSchemeAndNotify() {
    GameController* gc = GameController::Instance;
    // Building the fallback from the level number keeps the colours tied to the level when there
    // is no controller or it has no random source.
    LevelRandom fallback(GameController::level_number);
    LevelRandom& rand = gc && gc->level_rand ? *gc->level_rand : fallback;
    ColorSchemeHolder scheme = ColorSchemeLoader::GenerateColorScheme(rand);
    if (generated_color_scheme) scene()->destroy(generated_color_scheme);
    generated_color_scheme = scene()->create("generated_color_scheme");
    generated_color_scheme->add_component<ColorSchemeHolderComponent>()->scheme = scheme;
    curr_scheme = scheme;
    Notify();
}

void ColorSchemeController::Notify() {
    // The callback is taken out before it runs, so it is called once and may itself start another
    // load without its new callback being wiped. With nothing waiting this does nothing.
    if (auto done = std::exchange(on_loaded_, nullptr)) done();
}

// Rebuilds the renderer's material list from nothing, so a shader put on earlier by UseMaterial is
// lost and has to be applied again afterwards.
void ColorSchemeController::SetColors(hw::GameObject& g, std::vector<glm::vec4> colors,
                                      const std::string& tex) {
    hw::GameObject* model = g.find("Model");
    if (!model) {
        hw::log::warning("No \"Model\" child to colour on " + g.name());
        return;
    }
    auto* applied = model->get_component<AppliedColors>();
    if (!applied) applied = model->add_component<AppliedColors>();
    // One copy of the colourable material per colour; slot-1 vertices take the colour. A
    // texture (the floor pattern) goes on every copy, tinted by the copy's colour.
    std::shared_ptr<hw::Texture> texture;
    // The pattern is only ever seen: a run that draws nothing does not read its picture.
    if (!tex.empty() && hw::engine().frames_drawn())
        if (const hw::Sprite* sprite = hw::Ui::sprites().find(tex))
            if (const auto* found = hw::TextureStore::get().find(sprite->texture)) texture = *found;
    if (auto* renderer = model->get_component<hw::MeshRenderer>()) {
        renderer->materials.clear();
        for (const glm::vec4& c : colors) {
            hw::Material m;
            if (texture) {
                // Repeat lets the pattern tile beyond the 0 to 1 texture range, and mipmaps calm
                // it at a distance. Both are set on the one texture that all the copies share.
                texture->set_wrap(hw::TextureWrap::Repeat);
                texture->set_mipmaps(true);
                m = hw::Material(hw::shaders::kLitTexture);
                m.set_color("_Color", c);
                m.set_texture("_MainTex", texture);
            } else {
                m.set_color("_Col1", c);
            }
            renderer->materials.push_back(std::move(m));
        }
    }
    // Recorded last because the vector is moved from, after the loop has read it. The texture name
    // is kept even when no picture was found or read.
    applied->materials = std::move(colors);
    applied->texture = tex;
}

// Takes the model itself, not its parent as the Set functions do. It changes only the shader of
// copies that already exist, so the colours must be set first.
void ColorSchemeController::UseMaterial(hw::GameObject& model, const std::string& material) {
    auto* applied = model.get_component<AppliedColors>();
    if (!applied) applied = model.add_component<AppliedColors>();
    applied->material = material;
    if (auto* renderer = model.get_component<hw::MeshRenderer>())
        for (hw::Material& m : renderer->materials) m.set_shader(material);
}

void ColorSchemeController::SetSingleColor(hw::GameObject& g, const glm::vec4& col1,
                                           const std::string& tex) {
    SetColors(g, {col1}, tex);
}

void ColorSchemeController::SetTwoColors(hw::GameObject& g, const glm::vec4& col1,
                                         const glm::vec4& col2, const std::string& tex) {
    SetColors(g, {col1, col2}, tex);
}

void ColorSchemeController::SetThreeColors(hw::GameObject& g, const glm::vec4& col1,
                                           const glm::vec4& col2, const glm::vec4& col3,
                                           const std::string& tex) {
    SetColors(g, {col1, col2, col3}, tex);
}

void ColorSchemeController::ColorizeCashier(hw::GameObject& g, const glm::vec4& col1,
                                            const glm::vec4& col2, const glm::vec4& col3,
                                            const glm::vec4& col4, const glm::vec4& cam_col,
                                            const std::string& tex) {
    // A missing "Model" stops only the counter's part; the character is still looked for and
    // coloured.
    SetColors(g, {col1, col2, col3, col4}, tex);
    hw::GameObject* person = g.find("human/body/newmodel");
    if (!person) {
        hw::log::warning("No cashier character at \"human/body/newmodel\" on " + g.name());
        return;
    }
    auto* applied = person->get_component<AppliedColors>();
    if (!applied) applied = person->add_component<AppliedColors>();
    const CashierCharacterColors c = SceneryColoring::CashierCharacter(col3, cam_col);
    applied->properties["_Col1"] = c._Col1;
    applied->properties["_Col2"] = c._Col2;
    applied->properties["_Col3"] = c._Col3;
    if (auto* renderer = person->get_component<hw::MeshRenderer>())
        for (const auto& [name, colour] : applied->properties)
            renderer->material().set_color(name, colour);
}
