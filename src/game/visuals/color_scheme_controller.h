#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/visuals/color_scheme_holder.h"

// The colours put on one object: the main colour of each material copy, in sub-mesh order, the
// texture they carry, and named colour properties of its own material. The object's renderer
// gets the same; this record is what the level's tests read.
class AppliedColors : public hw::ComponentOf<AppliedColors> {
public:
    std::vector<glm::vec4> materials;
    std::string texture;
    // A named material that replaces the model's own (golden roll packs).
    std::string material;
    std::map<std::string, glm::vec4> properties;
};

// A colour scheme carried by a scene object (a stored scheme's template, or the generated one).
class ColorSchemeHolderComponent : public hw::ComponentOf<ColorSchemeHolderComponent> {
public:
    ColorSchemeHolder scheme;
};

// Gives the level its store colours (stored for the level, else generated from the level random
// source) and colours store objects. Lives on the level controller's object.
class ColorSchemeController : public hw::ComponentOf<ColorSchemeController>,
                              public hw::HasInstance<ColorSchemeController> {
public:
    ColorSchemeHolder curr_scheme;
    hw::GameObject* generated_color_scheme = nullptr;

    // The stored scheme that was loaded last, kept across level loads until the next look-up.
    static inline std::string s_loadedPrefabHandle;
    static inline bool s_hasLoaded = false;
    static void ResetStatics();

    // Sets curr_scheme for GameController::level_number and then calls on_loaded once, in a
    // later frame. Only a generated scheme draws from the level random source.
    void LoadColorScheme(std::function<void()> on_loaded);
    void GenerateColorSchemeAndNotify();

    // The object's child "Model" gets one material per colour, in order, whatever its
    // sub-mesh count.
    static void SetSingleColor(hw::GameObject& g, const glm::vec4& col1,
                               const std::string& tex = {});
    static void SetTwoColors(hw::GameObject& g, const glm::vec4& col1, const glm::vec4& col2,
                             const std::string& tex = {});
    static void SetThreeColors(hw::GameObject& g, const glm::vec4& col1, const glm::vec4& col2,
                               const glm::vec4& col3, const std::string& tex = {});
    // Four colours on the counter's model; the cashier character at "human/body/newmodel" wears
    // cam_col, col3 and a darker cam_col.
    static void ColorizeCashier(hw::GameObject& g, const glm::vec4& col1, const glm::vec4& col2,
                                const glm::vec4& col3, const glm::vec4& col4,
                                const glm::vec4& cam_col, const std::string& tex = {});

    // Puts a named material (a shader of the colourable family) on every sub-mesh of the model,
    // keeping its colours: the golden roll packs.
    static void UseMaterial(hw::GameObject& model, const std::string& material);

private:
    static void SetColors(hw::GameObject& g, std::vector<glm::vec4> colors, const std::string& tex);
    hw::Routine LookUpStoredScheme(std::string address);
    void Notify();

    std::function<void()> on_loaded_;
};
