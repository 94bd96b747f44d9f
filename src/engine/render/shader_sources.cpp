/*
 * Holds the GLSL text of the mesh, line, particle and 2D quad programs and puts together a vertex
 * and fragment stage for a program name. Mesh programs share one instanced vertex stage that does
 * the lighting; their fragment stage is joined from the common inputs, the finish function if
 * wanted, and a main. The others share a plain vertex stage and differ only in their main. The
 * text has no version line, so shader_header must be put in front of each stage before compiling.
 */
#include "engine/render/shader_sources.h"

#include <string>

namespace hw {
namespace {

// Mesh vertex layout and the per-instance block (world matrix, five colours, eight floats).
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_slot;
layout(location = 5) in vec4 i_world0;
layout(location = 6) in vec4 i_world1;
layout(location = 7) in vec4 i_world2;
layout(location = 8) in vec4 i_world3;
layout(location = 9) in vec4 i_c0;
layout(location = 10) in vec4 i_c1;
layout(location = 11) in vec4 i_c2;
layout(location = 12) in vec4 i_c3;
layout(location = 13) in vec4 i_c4;
layout(location = 14) in vec4 i_f0;
layout(location = 15) in vec4 i_f1;
uniform mat4 u_view_proj;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
const vec3 kHitColor = vec3(1.0, 0.12, 0.08);
out vec3 v_world;
// Faces are flat, so their lit colour is the same at every vertex: lighting here saves the
// rasteriser interpolating the inputs of per-pixel lighting.
out vec3 v_lit;
out vec3 v_tint;
out vec3 v_hit;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_slot_color;  // the colour of this vertex's slot (white for slot 0)
out vec4 v_c0;
out vec4 v_c1;
out vec3 v_flags;  // x: float lane 0, y: finish flag of this slot, z: float lane 1
void main() {
    mat4 world = mat4(i_world0, i_world1, i_world2, i_world3);
    vec4 wp = world * vec4(a_position, 1.0);
    int slot = int(a_slot + 0.5);
    vec4 c = vec4(1.0);
    float finish = 0.0;
    if (slot == 1) { c = i_c0; finish = i_f0.y; }
    else if (slot == 2) { c = i_c1; finish = i_f0.z; }
    else if (slot == 3) { c = i_c2; finish = i_f0.w; }
    else if (slot == 4) { c = i_c3; finish = i_f1.x; }
    else if (slot == 5) { c = i_c4; finish = i_f1.y; }
    v_world = wp.xyz;
    // Inverse-transpose of a rotation-and-scale matrix without inverting: divide by the
    // squared axis scales.
    mat3 m = mat3(world);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = normalize(m * (a_normal / max(scale2, vec3(1e-12))));
    float diffuse = max(dot(v_normal, -u_light_dir), 0.0);
    vec3 light =
        mix(u_ambient_ground, u_ambient_sky, v_normal.y * 0.5 + 0.5) + u_light_color * diffuse;
    // The hit flash is constant over the object, so mixing it in here is exact.
    float hit = clamp(i_f0.x, 0.0, 1.0) * 0.65;
    v_lit = mix(a_color.rgb * c.rgb * light, kHitColor, hit);
    // A texture's colour t is shaded as t * v_tint + v_hit: the same flash, mixed in linearly.
    v_tint = i_c0.rgb * a_color.rgb * light * (1.0 - hit);
    v_hit = kHitColor * hit;
    v_uv = a_uv;
    v_color = a_color;
    v_slot_color = c;
    v_c0 = i_c0;
    v_c1 = i_c1;
    v_flags = vec3(i_f0.x, finish, i_f0.y);
    gl_Position = u_view_proj * wp;
}
)";

// These must match the outputs of kMeshVertex in name and type, or the program will not link.
// kHitColor is repeated because each stage is compiled on its own; change both together, or
// finished and plain slots flash in different reds.
constexpr const char* kMeshFragmentInputs = R"(
in vec3 v_world;
in vec3 v_lit;
in vec3 v_tint;
in vec3 v_hit;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_slot_color;
in vec4 v_c0;
in vec4 v_c1;
in vec3 v_flags;
layout(location = 0) out vec4 o_color;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_camera_pos;
const vec3 kHitColor = vec3(1.0, 0.12, 0.08);
)";

// The shiny finish: a three-colour gradient picked by the reflected view direction, with a
// ripple over the surface, pulled toward _BlendCol by its alpha, and a hard highlight.
constexpr const char* kFinish = R"(
uniform vec4 _Gradient0;
uniform vec4 _Gradient1;
uniform vec4 _Gradient2;
uniform vec4 _BlendCol;
vec3 finish_color(vec3 n, vec3 world) {
    vec3 v = normalize(u_camera_pos - world);
    vec3 r = reflect(-v, n);
    float t = clamp(0.5 + 0.45 * r.y + 0.15 * sin(dot(world, vec3(5.3, 7.1, 3.7))), 0.0, 1.0);
    vec3 g = t < 0.5 ? mix(_Gradient0.rgb, _Gradient1.rgb, t * 2.0)
                     : mix(_Gradient1.rgb, _Gradient2.rgb, t * 2.0 - 1.0);
    g = mix(g, _BlendCol.rgb, _BlendCol.a);
    float diffuse = max(dot(n, -u_light_dir), 0.0);
    float highlight = pow(max(dot(r, -u_light_dir), 0.0), 24.0);
    return g * (0.8 + 0.35 * diffuse) + vec3(0.75 * highlight);
}
)";

// Plain slots just pass on the colour lit at the vertices. A finished slot replaces it with a
// per-pixel colour, since the reflection changes across a flat face, and so has to mix the flash
// in again: v_lit, which already held it, is thrown away.
constexpr const char* kColorDetailMain = R"(
void main() {
#ifdef FINISH
    vec3 c = v_lit;
    if (v_flags.y > 0.5) {
        c = finish_color(normalize(v_normal), v_world) * v_color.rgb;
        c = mix(c, kHitColor, clamp(v_flags.x, 0.0, 1.0) * 0.65);
    }
    o_color = vec4(c, 1.0);
#else
    o_color = vec4(v_lit, 1.0);
#endif
}
)";

// The finish flag comes from v_flags.z, float lane 1, so it holds for the whole decal whatever
// slot its vertices carry. The finish keeps only the brightness of the texture and drops the tints
// from the colour, while alpha still comes from the full product. The flash goes last so that it
// covers both cases and leaves alpha alone.
constexpr const char* kDecalMain = R"(
uniform sampler2D _MainTex;
void main() {
    vec4 t = texture(_MainTex, v_uv);
    vec4 c = t * v_c0 * v_c1 * v_color;
#ifdef FINISH
    if (v_flags.z > 0.5) {
        float lum = dot(t.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = finish_color(normalize(v_normal), v_world) * lum;
    }
#endif
    c.rgb = mix(c.rgb, kHitColor, clamp(v_flags.x, 0.0, 1.0) * 0.65);
    o_color = c;
}
)";

// The flash was split at the vertices into a factor and an added part: with "_HitRed" at 1 the lit
// texture keeps 0.35 of its strength and 0.65 of the red is added.
constexpr const char* kLitTextureMain = R"(
uniform sampler2D _MainTex;
void main() {
    o_color = vec4(texture(_MainTex, v_uv).rgb * v_tint + v_hit, 1.0);
}
)";

// There is no world matrix here: positions must already be in the space that u_view_proj takes.
constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// What every fragment stage after kBillboardVertex receives and writes.
constexpr const char* kBillboardFragmentInputs = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
)";

// The offset is added to u, so raising it slides the pattern toward smaller u: at 0.25, the texel
// from u 0.25 shows where the line's u is 0.
constexpr const char* kLineMain = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _OffsetX;
void main() {
    o_color = texture(_MainTex, vec2(v_uv.x + _OffsetX, v_uv.y)) * v_color * _Color;
}
)";

constexpr const char* kParticleMain = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    o_color = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

// 2D quads, one program per sampling so that each pixel runs only its own path: plain colour,
// a colour texture, a single channel as alpha, or a distance field with an outline.
constexpr const char* kQuadColorMain = R"(
void main() {
    o_color = v_color;
}
)";

// The vertex colour multiplies all four channels, so white shows the texture unchanged.
constexpr const char* kQuadRgbaMain = R"(
uniform sampler2D u_texture;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Only the red channel is read, as coverage: a texel of 0.5 under a vertex alpha of 0.8 gives 0.4.
constexpr const char* kQuadAlphaMain = R"(
uniform sampler2D u_texture;
void main() {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r);
}
)";

// The distance grows toward the inside. With u_edge 0.5 and an outline width of 0.2, the fill
// covers values above 0.5 and the outline those from 0.3 to 0.5. fwidth makes the soft edge about
// a pixel wide at any zoom; its floor of 1e-4 keeps the two limits of smoothstep apart where the
// field is flat, as equal limits give an undefined result.
constexpr const char* kQuadDistanceMain = R"(
uniform sampler2D u_texture;
uniform vec4 u_outline_color;
uniform float u_outline_width;
uniform float u_edge;
void main() {
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d), 1e-4);
    float fill = smoothstep(u_edge - w, u_edge + w, d);
    float edge = u_edge - u_outline_width;
    float outer = u_outline_width > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
    vec4 c = mix(u_outline_color, v_color, fill);
    o_color = vec4(c.rgb, c.a * outer);
}
)";

// The order matters: the define must come before the #ifdef in `main`, and kFinish uses
// u_camera_pos and u_light_dir, which the inputs declare.
std::string mesh_program(const char* main, bool finish) {
    std::string fs = finish ? "#define FINISH 1\n" : "";
    fs += kMeshFragmentInputs;
    if (finish) fs += kFinish;
    fs += main;
    return fs;
}

}  // namespace

// GLSL wants the version on the first line, so this goes before everything else, defines included.
// ES fragment shaders have no default float precision and would not compile without the precision
// lines.
std::string shader_header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

// Takes the program name from ShaderInfo::program, not the shader's own name; the quad programs
// are asked for by name without being in the catalogue. The strings are built anew on each call,
// and an unknown name gives nullopt.
std::optional<ShaderSource> shader_source(std::string_view program) {
    if (program == "color_detail")
        return ShaderSource{kMeshVertex, mesh_program(kColorDetailMain, false)};
    if (program == "color_detail_gold")
        return ShaderSource{kMeshVertex, mesh_program(kColorDetailMain, true)};
    if (program == "unlit_decal") return ShaderSource{kMeshVertex, mesh_program(kDecalMain, false)};
    if (program == "unlit_decal_gold")
        return ShaderSource{kMeshVertex, mesh_program(kDecalMain, true)};
    if (program == "lit_texture")
        return ShaderSource{kMeshVertex, mesh_program(kLitTextureMain, false)};
    const auto billboard = [](const char* main) {
        return ShaderSource{kBillboardVertex, std::string(kBillboardFragmentInputs) + main};
    };
    if (program == "line") return billboard(kLineMain);
    if (program == "particle") return billboard(kParticleMain);
    if (program == "quad_color") return billboard(kQuadColorMain);
    if (program == "quad_rgba") return billboard(kQuadRgbaMain);
    if (program == "quad_alpha") return billboard(kQuadAlphaMain);
    if (program == "quad_distance") return billboard(kQuadDistanceMain);
    return std::nullopt;
}

}  // namespace hw
