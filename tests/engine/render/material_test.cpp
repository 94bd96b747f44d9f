/*
 * Checks how a material stores values by property name under the rules of its shader. The shader
 * decides which names exist and of what type, so setters report whether a value was taken, and
 * changing the shader changes what can be read back. The last test walks the whole shader catalog,
 * so a newly added shader is covered without touching it.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"

TEST(Material, CopiesAreIndependentAndMissingPropertiesAreSkipped) {
    hw::Material base(hw::shaders::kColorDetailMap);
    // A colour that was never set reads as white.
    EXPECT_EQ(base.get_color("_Col3"), glm::vec4(1));
    EXPECT_TRUE(base.set_color("_Col1", {1, 0, 0, 1}));
    hw::Material copy = base;
    EXPECT_TRUE(copy.set_color("_Col1", {0, 1, 0, 1}));
    EXPECT_EQ(base.get_color("_Col1"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy.get_color("_Col1"), glm::vec4(0, 1, 0, 1));

    EXPECT_FALSE(base.has_property("_MainTex"));
    EXPECT_FALSE(base.set_float("_OffsetX", 1));
    EXPECT_FALSE(base.set_float("_Col1", 1));  // wrong type
    // Reading a float the shader lacks gives 0, even after the refused write of 1 above.
    EXPECT_EQ(base.get_float("_OffsetX"), 0.0f);
    for (int k = 1; k <= 5; k++) {
        EXPECT_TRUE(base.has_property("_Col" + std::to_string(k)));
        EXPECT_TRUE(base.has_property("_Gold" + std::to_string(k)));
    }
    for (const char* p : {"_Gradient0", "_Gradient1", "_Gradient2", "_BlendCol", "_HitRed"})
        EXPECT_TRUE(base.has_property(p)) << p;
}

TEST(Material, SwitchingToTheFinishKeepsSharedValues) {
    hw::Material m(hw::shaders::kUnlitTransparent);
    auto tex = hw::Texture::from_rgba(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
    m.set_texture("_MainTex", tex);
    m.set_color("_Col1", {0.5f, 0.5f, 0.5f, 1});
    m.set_shader(hw::shaders::kUnlitTransparentColorsGold);
    EXPECT_EQ(m.shader_name(), "Custom/UnlitTransparentColorsGold");
    EXPECT_EQ(m.get_texture("_MainTex"), tex.get());
    EXPECT_EQ(m.get_color("_Col1"), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    m.set_shader(hw::shaders::kLine);
    // The texture has now passed through two shader changes, while the colour is gone because the
    // line shader has no such property.
    EXPECT_EQ(m.get_texture("_MainTex"), tex.get());
    EXPECT_EQ(m.get_float("_OffsetX"), 0.0f);
    EXPECT_FALSE(m.has_property("_Col1"));
}

TEST(Material, UnknownShaderFallsBackWithALogLine) {
    hw::log::Capture capture;
    hw::Material m("Custom/DoesNotExist");
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "Unknown shader 'Custom/DoesNotExist'"));
    EXPECT_EQ(m.shader_name(), "Custom/ColorDetailMap");
}

TEST(Material, CatalogInstanceSlotsFitTheInstanceBlock) {
    for (const hw::ShaderInfo& s : hw::all_shaders()) {
        for (const hw::ShaderProperty& p : s.properties) {
            // Colours may use slots 0 to 4 and floats 0 to 7. The limit of 0 for other types
            // leaves them only -1, which is no slot at all.
            const int limit = p.type == hw::PropertyType::Color   ? 5
                              : p.type == hw::PropertyType::Float ? 8
                                                                  : 0;
            EXPECT_LT(p.instance_slot, limit) << s.name << " " << p.name;
            EXPECT_GE(p.instance_slot, -1) << s.name << " " << p.name;
        }
    }
}
