/*
 * Draws meshes, lines, particles and pixel quads with OpenGL into the screen or a RenderTarget,
 * and copies and reads back such targets. GPU copies of meshes, textures and targets are made on
 * first use, kept in Impl's maps by resource id, and deleted by collect_garbage after their owner
 * releases the id. A camera's picture is first planned in DrawPlan, then sent by draw_plan:
 * clears, mesh batches, lines, particles. The drawing calls share one GL context and one dynamic
 * vertex buffer, so each sets the state it relies on. prepare_ahead makes expected kinds of draws
 * early, to take the driver's first-use cost before play meets them.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/draw_plan.h"
#include "engine/render/draw_ways.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace hw {
namespace {

// The interleaved layout of the mesh vertex buffer, 40 bytes a vertex. gpu_mesh describes it to GL
// with offsetof, so a field added here also needs an attribute there and in the shaders.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    float slot;
};

// Matches the instance attributes of the mesh vertex shader.
struct Instance {
    float world[16];
    glm::vec4 colors[5];
    glm::vec4 floats[2];
};
// 16 floats of matrix, 20 of colours and 8 of plain values make 44, or eleven vec4s. draw_plan
// points one attribute at each vec4, sixteen bytes apart, so padding or a new field would shift
// what the shader reads.
static_assert(sizeof(Instance) == 44 * sizeof(float));

// Locations 0 to 4 belong to GpuVertex; the instance takes 5 to 15. That fills the sixteen
// locations every GL 3.3 driver offers, so there is no room for another without repacking.
constexpr GLuint kFirstInstanceAttribute = 5;
constexpr GLuint kInstanceAttributes = 11;
// Triangles of a camera's meshes sent before each flush (see draw_plan).
constexpr int kTrianglesPerFlush = 1000;

// An id of 0 with failed unset means the program has not been tried yet. failed stays set for
// good, so a broken shader is compiled and logged once rather than on each draw.
struct Program {
    GLuint id = 0;
    bool failed = false;
    std::unordered_map<std::string, GLint> uniforms;

    GLint uniform(const std::string& name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        // A uniform the program does not have gives -1, which is remembered too; GL ignores values
        // set at -1, so callers may set uniforms that a shader leaves out.
        const GLint loc = glGetUniformLocation(id, name.c_str());
        uniforms.emplace(name, loc);
        return loc;
    }
};

// Carries no version, unlike textures and targets: gpu_mesh uploads a mesh once per id and takes
// its data as fixed from then on.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    bool warned_empty = false;  // said once that it has no pixels left to upload
};

// version is the RenderTarget's version these objects were built for. depth stays 0 for a target
// without a depth buffer.
struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    uint64_t version = 0;
};

// Returns 0 on failure, with the driver's message in log_text and the shader object already
// deleted. On success log_text is left alone.
GLuint compile(GLenum type, const std::string& source, std::string& log_text) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(s, sizeof(buffer) - 1, nullptr, buffer);
        log_text = buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages get the same header, which picks desktop GL or GLES, so one source text serves both.
// As with compile, 0 means failure and nothing is left behind in GL.
GLuint link_program(const ShaderSource& src, bool gles, std::string& log_text) {
    const std::string header = shader_header(gles);
    const GLuint vs = compile(GL_VERTEX_SHADER, header + src.vertex, log_text);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + src.fragment, log_text);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion here and frees it together with the program,
    // so the linked program keeps working.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(p, sizeof(buffer) - 1, nullptr, buffer);
        log_text = buffer;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Clamps before scaling, so values out of range cannot wrap around in the byte, and rounds to the
// nearest step: 0.5 becomes 127.5 and then 128.
uint8_t to_byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

struct Renderer::Impl {
    // Stays false when the GL version is too low. No GL object is made then, and the public calls
    // that would touch GL return early.
    bool ready = false;
    std::unordered_map<std::string, Program> programs;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;
    GLuint instance_vbo = 0;
    GLuint dynamic_vao = 0, dynamic_vbo = 0;
    std::shared_ptr<Texture> white, circle;
    // Stands in for a target's size wherever the target is null, including the flip from top-left
    // to bottom-left coordinates, so it must follow the window.
    glm::ivec2 screen_size{1, 1};
    bool behind_world = false;  // quads go to the far plane, depth-tested
    bool reported_gl_error = false;
    std::unordered_set<std::string> warned_shaders;

    DrawPlan plan;
    // Scratch arrays kept between calls to reuse their memory. Lines, particles, quads and the
    // early draws all fill the same vertices, so its content counts only until the next of them
    // starts.
    std::vector<Instance> instances;
    std::vector<BillboardVertex> vertices;

    // The ways of drawing met and expected, and what their early draws draw with: a small target
    // of each kind, a stand-in for each kind of texture.
    DrawWays ways;
    std::unique_ptr<RenderTarget> way_world, way_source, way_picture;
    std::unordered_map<std::string, std::shared_ptr<Texture>> stand_ins;

    // Compiles on first request and returns null for a program that failed. The pointer stays good
    // when others are added later, since unordered_map does not move its elements; draw_plan keeps
    // one across batches.
    Program* program(const std::string& name) {
        Program& p = programs[name];
        if (p.id || p.failed) return p.failed ? nullptr : &p;
        auto src = shader_source(name);
        std::string text;
        p.id = src ? link_program(*src, false, text) : 0;
        if (!p.id) {
            p.failed = true;
            log::error("Shader program '" + name +
                       "' failed: " + (src ? text : std::string("no source")));
            return nullptr;
        }
        return &p;
    }

    // Owners may go away at any time and only hand in their id; the GL deletion happens here,
    // where the context is in use. An id found in none of the maps was not uploaded by this
    // renderer and needs nothing.
    void collect_garbage() {
        for (uint64_t id : take_released_gpu_resources()) {
            if (auto it = meshes.find(id); it != meshes.end()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                meshes.erase(it);
            } else if (auto t = textures.find(id); t != textures.end()) {
                glDeleteTextures(1, &t->second.id);
                textures.erase(t);
            } else if (auto r = targets.find(id); r != targets.end()) {
                delete_target(r->second);
                targets.erase(r);
            }
        }
    }

    // GL ignores the name 0 in these calls, so a target without depth needs no special case.
    static void delete_target(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }

    // Gathers the separate arrays of MeshData into one interleaved buffer on first use. Each of
    // the arrays read here must hold vertex_count() entries. The returned reference survives later
    // uploads, as the map does not move its elements.
    const GpuMesh& gpu_mesh(const Mesh& mesh) {
        auto it = meshes.find(mesh.id());
        if (it != meshes.end()) return it->second;
        const MeshData& d = mesh.data();
        std::vector<GpuVertex> verts(d.vertex_count());
        for (size_t i = 0; i < verts.size(); i++) {
            GpuVertex& v = verts[i];
            std::memcpy(v.position, &d.positions[i].x, sizeof v.position);
            std::memcpy(v.normal, &d.normals[i].x, sizeof v.normal);
            std::memcpy(v.uv, &d.uvs[i].x, sizeof v.uv);
            for (int k = 0; k < 4; k++) v.color[k] = to_byte(d.colors[i][k]);
            v.slot = d.slots[i];
        }
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)),
                     verts.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, slot)));
        // The instance attributes are only switched on here, advancing once per instance instead
        // of once per vertex. Where they read from changes with each batch, so draw_plan must set
        // their pointers before drawing with this vertex array.
        for (GLuint a = 0; a < kInstanceAttributes; a++) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + a);
            glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
        }
        // The index buffer binding is stored in the vertex array, so it has to be made while that
        // array is bound. Unbinding the array afterwards keeps later buffer bindings from changing
        // it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        return meshes.emplace(mesh.id(), g).first->second;
    }

    GLuint gpu_texture(const Texture* t) {
        // A material without a texture samples plain white, so the multiplied colour comes through
        // unchanged.
        if (!t) t = white.get();
        GpuTexture& g = textures[t->id()];
        // The quick path for nearly all calls. A changed version uploads again into the same GL
        // name; note that an upload binds the texture on whichever unit is active.
        if (g.id && g.version == t->version()) return g.id;
        if (!g.id && t->pixels_released()) {
            // Uploaded by another renderer that let its pixels go: nothing left to upload.
            if (!std::exchange(g.warned_empty, true))
                log::warning(
                    "A texture drawn by an earlier renderer has no pixels left; drawn white");
            return gpu_texture(white.get());
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Rows are tightly packed. With GL's default alignment of 4, a single-channel row 6 pixels
        // wide would be read as 8 bytes and the picture would come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = t->format() == TextureFormat::R8;
        // Once its pixels are let go only the sampling settings can change.
        if (!t->pixels_released())
            glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0,
                         r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
        const GLint filter = t->filter() == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        const GLint wrap = t->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Nearest filtering reads the full-size level only, so mip levels would be wasted on it.
        const bool mipmaps = t->mipmaps() && filter == GL_LINEAR;
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // Filtered within the nearest mip level: half the texel reads of blending two levels,
        // which the software rasteriser pays for on every floor pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t->version();
        // Told last, after glTexImage2D has taken its copy, because the texture may have no pixels
        // to give from here on.
        t->uploaded();
        return g.id;
    }

    // Binds the target and returns its size in pixels.
    glm::ivec2 bind_target(const RenderTarget* target) {
        if (!target) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return screen_size;
        }
        GpuTarget& g = targets[target->id()];
        const glm::ivec2 s = target->size();
        // The target was resized since its objects were made. They are deleted and the entry is
        // zeroed, so the branch below builds them anew at the new size; the old picture is lost.
        if (g.fbo && g.version != target->version()) {
            delete_target(g);
            g = GpuTarget{};
        }
        if (!g.fbo) {
            glGenFramebuffers(1, &g.fbo);
            glGenTextures(1, &g.color);
            glBindTexture(GL_TEXTURE_2D, g.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
            if (target->has_depth()) {
                glGenRenderbuffers(1, &g.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.x, s.y);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                          GL_RENDERBUFFER, g.depth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                log::error("Render target " + std::to_string(s.x) + "x" + std::to_string(s.y) +
                           " is incomplete");
            g.version = target->version();
        }
        // GL_FRAMEBUFFER binds for reading and drawing at once. The copying code counts on this
        // and then replaces only the reading side.
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        return s;
    }

    // Lines and particles need their own shaders; others are skipped, logged once per shader.
    bool expect_program(const Material& m, const std::string& program) {
        if (m.shader().program == program) return true;
        // The key joins shader and use, so a shader wrongly used for both a line and a particle is
        // reported once for each.
        if (warned_shaders.insert(m.shader_name() + " as " + program).second)
            log::warning("Shader '" + m.shader_name() + "' cannot draw a " + program + "; skipped");
        return false;
    }

    void check_errors(const char* where) {
        const GLenum e = glGetError();
        if (e != GL_NO_ERROR && !reported_gl_error) {
            reported_gl_error = true;  // once: a broken state would flood the log every frame
            log::error(std::string("OpenGL error ") + std::to_string(e) + " in " + where);
        }
    }

    // Units are counted over texture properties only: with a colour, a texture, a float and a
    // second texture, the textures land on units 0 and 1. texture_kinds walks the properties in
    // the same order.
    void bind_textures(Program& p, const Material& m) {
        const auto& props = m.shader().properties;
        int unit = 0;
        for (size_t i = 0; i < props.size(); i++) {
            if (props[i].type != PropertyType::Texture) continue;
            // The unit is selected before gpu_texture runs, because an upload binds the texture it
            // works on and must not disturb a unit filled earlier in this loop.
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, gpu_texture(m.textures()[i].get()));
            glUniform1i(p.uniform(props[i].name), unit);
            unit++;
        }
        // Other code binds textures without choosing a unit, so unit 0 has to be active again.
        glActiveTexture(GL_TEXTURE0);
    }

    void set_material_uniforms(Program& p, const Material& m) {
        const auto& props = m.shader().properties;
        for (size_t i = 0; i < props.size(); i++) {
            // Properties with an instance slot travel in the instance buffer (see fill_instance).
            // Setting them per batch would be wrong, as the draws of one batch may differ in them.
            if (props[i].instance_slot >= 0) continue;
            const GLint loc = p.uniform(props[i].name);
            if (loc < 0) continue;
            if (props[i].type == PropertyType::Color)
                glUniform4fv(loc, 1, glm::value_ptr(m.values()[i]));
            if (props[i].type == PropertyType::Float) glUniform1f(loc, m.values()[i].x);
        }
        bind_textures(p, m);
    }

    void set_frame_uniforms(Program& p, const glm::mat4& view_proj, glm::vec3 eye,
                            const DirectionalLight& light) {
        // Also makes the program current, so this must come before set_material_uniforms:
        // glUniform calls act on the program in use.
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
        // Normalising a direction of almost no length would give NaN or noise, so the light then
        // shines straight down.
        const glm::vec3 dir = glm::length(light.direction) > 1e-5f ? glm::normalize(light.direction)
                                                                   : glm::vec3(0, -1, 0);
        glUniform3fv(p.uniform("u_light_dir"), 1, glm::value_ptr(dir));
        glUniform3fv(p.uniform("u_light_color"), 1, glm::value_ptr(light.color));
        glUniform3fv(p.uniform("u_ambient_sky"), 1, glm::value_ptr(light.ambient_sky));
        glUniform3fv(p.uniform("u_ambient_ground"), 1, glm::value_ptr(light.ambient_ground));
        glUniform3fv(p.uniform("u_camera_pos"), 1, glm::value_ptr(eye));
    }

    static void fill_instance(Instance& inst, const DrawItem& item) {
        std::memcpy(inst.world, glm::value_ptr(item.world), sizeof inst.world);
        // Slots the shader does not name keep neutral values: white for colours, zero for floats.
        for (auto& c : inst.colors) c = glm::vec4(1.0f);
        inst.floats[0] = inst.floats[1] = glm::vec4(0.0f);
        const Material& m = *item.material;
        const auto& props = m.shader().properties;
        for (size_t i = 0; i < props.size(); i++) {
            // Colours use slots 0 to 4 and floats slots 0 to 7, counted separately. Float slot 6
            // goes to floats[1][2], as 6 / 4 is 1 and 6 % 4 is 2. Slots beyond these ranges are
            // ignored.
            const int s = props[i].instance_slot;
            if (s < 0) continue;
            if (props[i].type == PropertyType::Color && s < 5) inst.colors[s] = m.values()[i];
            if (props[i].type == PropertyType::Float && s < 8)
                inst.floats[s / 4][s % 4] = m.values()[i].x;
        }
    }

    // Draws from what upload_dynamic sent last and leaves the dynamic vertex array bound; callers
    // unbind it when they are done.
    void draw_dynamic(GLsizei first, GLsizei count, RenderStats& stats) {
        glBindVertexArray(dynamic_vao);
        glDrawArrays(GL_TRIANGLES, first, count);
        stats.draw_calls++;
        stats.instances++;
        stats.triangles += count / 3;
    }

    // Lines and particles: blended, depth-tested against the world, not depth-written. The early
    // draws that have llvmpipe build their code use it too, so they build the same code.
    static void use_effect_state() {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    }

    void upload_dynamic() {
        // Fresh storage is asked for before filling it, so the driver need not wait for earlier
        // draws that still read the old content.
        glBindBuffer(GL_ARRAY_BUFFER, dynamic_vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)),
                        vertices.data());
    }

    static DrawTarget kind_of(const RenderTarget* target) {
        return !target               ? DrawTarget::Screen
               : target->has_depth() ? DrawTarget::Offscreen
                                     : DrawTarget::OffscreenFlat;
    }

    // The textures bind_textures gives the material's shader, in the same order.
    std::vector<std::pair<std::string, TextureKind>> texture_kinds(const Material& m) const {
        std::vector<std::pair<std::string, TextureKind>> kinds;
        const auto& props = m.shader().properties;
        for (size_t i = 0; i < props.size(); i++) {
            if (props[i].type != PropertyType::Texture) continue;
            const Texture* t = m.textures()[i].get();
            // A missing texture counts as the white one, because that is what gpu_texture binds
            // for it.
            kinds.emplace_back(props[i].name, TextureKind::of(t ? *t : *white));
        }
        return kinds;
    }

    // Lines and particles (effect state) and quads.
    static DrawWay dynamic_way(std::string program, DrawTarget target, bool blend, bool depth_test,
                               std::vector<std::pair<std::string, TextureKind>> textures) {
        DrawWay w;
        w.kind = DrawWay::Kind::Dynamic;
        w.program = std::move(program);
        w.target = target;
        w.blend = blend;
        w.depth_test = depth_test;
        w.textures = std::move(textures);
        return w;
    }

    static DrawWay blit_way(DrawTarget target, DrawWay::Stretch stretch, bool in_rects) {
        DrawWay w;
        w.kind = DrawWay::Kind::Blit;
        w.target = target;
        w.stretch = stretch;
        // Stretched copies sample the source with the same code inside rectangles or not.
        w.in_rects = in_rects && stretch == DrawWay::Stretch::None;
        return w;
    }

    Texture* stand_in(const TextureKind& kind) {
        DrawWay w;
        w.textures.emplace_back("", kind);
        std::shared_ptr<Texture>& t = stand_ins[w.key()];
        if (!t) {
            const int width = kind.pot_width ? 4 : 6, height = kind.pot_height ? 4 : 6;
            const size_t bytes = kind.format == TextureFormat::R8 ? 1 : 4;
            t = std::make_shared<Texture>(
                kind.format, width, height,
                std::vector<uint8_t>(static_cast<size_t>(width * height) * bytes, 0));
            t->set_filter(kind.filter);
            t->set_wrap(kind.wrap);
            t->set_mipmaps(kind.mipmaps);
        }
        return t.get();
    }

    // Draws nothing the given way: an empty triangle, or a copy that puts back the pixels it
    // covers.
    void draw_way(const DrawWay& w) {
        if (w.kind == DrawWay::Kind::Blit) {
            draw_blit_way(w);
            return;
        }
        Program* p = program(w.program);
        if (!p) return;
        // State is set here as the real draw would have it, since the driver may build different
        // code for each combination of target, blending, depth test and texture kind.
        bind_target(way_target(w.target));
        glUseProgram(p->id);
        for (size_t i = 0; i < w.textures.size(); i++) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, gpu_texture(stand_in(w.textures[i].second)));
            glUniform1i(p->uniform(w.textures[i].first), static_cast<GLint>(i));
        }
        glActiveTexture(GL_TEXTURE0);
        if (w.blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (w.depth_test) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        // Three equal vertices make a triangle without area: no pixel changes, but the driver
        // still has to get ready for the draw.
        vertices.assign(3, BillboardVertex{});
        upload_dynamic();
        glBindVertexArray(dynamic_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }

    // The small target of a kind (null for the screen).
    RenderTarget* way_target(DrawTarget kind) {
        // All three are made on the first call, whatever kind is asked for. way_picture is twice
        // as wide as way_source, so copies enlarged to 12 or 9 pixels fit in it.
        if (!way_world) {
            way_world = std::make_unique<RenderTarget>(6, 6);
            way_source = std::make_unique<RenderTarget>(6, 6, RenderTarget::Depth::Without);
            way_picture = std::make_unique<RenderTarget>(12, 12, RenderTarget::Depth::Without);
        }
        return kind == DrawTarget::Screen      ? nullptr
               : kind == DrawTarget::Offscreen ? way_world.get()
                                               : way_picture.get();
    }

    void draw_blit_way(const DrawWay& w) {
        // Has to come first, even for the screen, because this call also creates way_source, which
        // the next line uses.
        RenderTarget* const dest = way_target(w.target);
        const glm::ivec2 n = way_source->size();
        // Binding makes the source's GL objects if they do not exist yet; their names are read
        // from targets below.
        bind_target(way_source.get());
        if (w.target == DrawTarget::Screen) {
            // The copy starts from the screen's own pixels, so what it covers stays as it was.
            std::vector<uint8_t> pixels(static_cast<size_t>(n.x * n.y) * 4);
            bind_target(nullptr);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, n.x, n.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // Writes the screen's lower-left corner into the source's colour texture directly,
            // without a draw that might itself need new driver code.
            glBindTexture(GL_TEXTURE_2D, targets[way_source->id()].color);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n.x, n.y, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data());
        }
        // The source is 6 pixels wide, so the copy is 6, 12 or 9: equal, a whole multiple, or a
        // ratio of 1.5 that needs filtering.
        const glm::ivec2 to = w.stretch == DrawWay::Stretch::None            ? n
                              : w.stretch == DrawWay::Stretch::WholeMultiple ? n * 2
                                                                             : n * 3 / 2;
        bind_target(dest);
        // bind_target has just set both sides to the destination; this puts only the reading side
        // back on the source.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets[way_source->id()].fbo);
        // Stretched, only the corner pixel is written: it takes the source's corner pixel, the
        // one it was.
        if (w.in_rects || w.stretch != DrawWay::Stretch::None) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBlitFramebuffer(0, 0, n.x, n.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT,
                          w.stretch == DrawWay::Stretch::Smooth ? GL_LINEAR : GL_NEAREST);
        glDisable(GL_SCISSOR_TEST);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3. A GL
    // context must be current on this thread before a Renderer is made.
    if (epoxy_gl_version() < 33) {
        log::error("OpenGL 3.3 is needed; the renderer draws nothing");
        return;
    }
    Impl& d = *impl_;
    d.ready = true;
    // A new context's viewport covers its window, which gives a first screen size until
    // set_screen_size is called. The starting values and the max keep both sides at least 1.
    GLint vp[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, vp);
    d.screen_size = {std::max(1, vp[2]), std::max(1, vp[3])};
    glGenBuffers(1, &d.instance_vbo);
    glGenVertexArrays(1, &d.dynamic_vao);
    glGenBuffers(1, &d.dynamic_vbo);
    // The vertex array remembers the buffer by name, so upload_dynamic can replace the buffer's
    // storage again and again without describing the attributes anew.
    glBindVertexArray(d.dynamic_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynamic_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    glBindVertexArray(0);
    d.white = std::make_shared<Texture>(TextureFormat::Rgba8, 1, 1,
                                        std::vector<uint8_t>{255, 255, 255, 255});
    // Soft round dot for particles without a texture of their own.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; y++)
        for (int x = 0; x < kDot; x++) {
            // Pixel centres mapped to -1..1: the first of 32 gives 0.5 / 32 * 2 - 1 = -0.96875,
            // its mirror image +0.96875, so the dot is centred exactly.
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            // Fully opaque up to a radius of 5/6, then falling evenly to zero at radius 1; the
            // corners lie outside and are clear.
            const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 6.0f, 0.0f, 1.0f);
            dot[(y * kDot + x) * 4 + 3] = to_byte(a);
        }
    d.circle = std::make_shared<Texture>(TextureFormat::Rgba8, kDot, kDot, std::move(dot));
    d.circle->set_wrap(TextureWrap::Clamp);
    // Ways play meets only a while into a level, when nothing else is built: copies of the world
    // at each of its scales and of the kept picture, the first line and particle in the world's
    // target, pictures whose sides are not powers of two (the action buttons) on the screen and
    // the kept picture.
    using Stretch = DrawWay::Stretch;
    for (const DrawTarget target : {DrawTarget::Screen, DrawTarget::OffscreenFlat}) {
        d.ways.expect(Impl::blit_way(target, Stretch::None, false));
        d.ways.expect(Impl::blit_way(target, Stretch::None, true));
        // blit_way drops the rectangle flag for stretched copies, so this entry and the next cover
        // whole copies as well.
        d.ways.expect(Impl::blit_way(target, Stretch::WholeMultiple, true));
        d.ways.expect(Impl::blit_way(target, Stretch::Smooth, true));
    }
    d.ways.expect(Impl::dynamic_way("line", DrawTarget::Offscreen, true, true,
                                    {{"_MainTex", TextureKind::of(*d.white)}}));
    d.ways.expect(Impl::dynamic_way("particle", DrawTarget::Offscreen, true, true,
                                    {{"_MainTex", TextureKind::of(*d.circle)}}));
    TextureKind odd;
    odd.pot_width = odd.pot_height = false;
    for (const DrawTarget target : {DrawTarget::Screen, DrawTarget::OffscreenFlat})
        d.ways.expect(Impl::dynamic_way("quad_rgba", target, true, false, {{"u_texture", odd}}));
}

Renderer::~Renderer() {
    Impl& d = *impl_;
    // Without ready no GL object was made. Otherwise the same context has to be current here, or
    // the names below would mean nothing.
    if (!d.ready) return;
    for (auto& [id, m] : d.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : d.textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : d.targets) Impl::delete_target(t);
    for (auto& [name, p] : d.programs)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &d.instance_vbo);
    glDeleteBuffers(1, &d.dynamic_vbo);
    glDeleteVertexArrays(1, &d.dynamic_vao);
}

// Drawing calls only add to the statistics, so this reset is what makes them count a single frame.
void Renderer::begin_frame() {
    stats_ = {};
    if (impl_->ready) impl_->collect_garbage();
}

void Renderer::set_screen_size(glm::ivec2 s) {
    // Each side is raised to at least 1 on its own, so a minimised window of 0 by 600 becomes 1 by
    // 600 and later divisions by the size stay defined.
    impl_->screen_size = glm::max(s, glm::ivec2(1));
}

void Renderer::render(const Camera& camera, std::span<const DrawItem> draws, RenderTarget* target) {
    render(camera, RenderList{draws, {}, {}, {}}, target);
}

void Renderer::render(const Camera& camera, const RenderList& list, RenderTarget* target) {
    Impl& d = *impl_;
    if (!d.ready) return;
    d.collect_garbage();
    const glm::ivec2 size = d.bind_target(target);
    // The target's pixel size is needed to plan, hence the binding first. When build returns false
    // nothing is sent, not even a clear.
    if (d.plan.build(camera, list, size)) draw_plan(camera, target, {});
}

void Renderer::render(const Camera& camera, const RenderList& list, RenderTarget* target,
                      std::span<const glm::ivec4> clips,
                      const std::function<void(const glm::ivec4& clip)>& behind) {
    Impl& d = *impl_;
    // Here an empty list of boxes means draw nothing, unlike blit, where an empty list means the
    // whole picture.
    if (!d.ready || clips.empty()) return;
    d.collect_garbage();
    const glm::ivec2 size = d.bind_target(target);
    DrawPlan& plan = d.plan;
    // Built once, for the first box, and narrowed again for each of the others.
    for (size_t i = 0; i < clips.size(); i++) {
        const glm::ivec4& clip = clips[i];
        if (!(i == 0 ? plan.build(camera, list, size, clip) : plan.clip_to(clip))) continue;
        d.bind_target(target);
        // An empty function tells draw_plan that there is no backdrop to draw. The lambda refers
        // to clip, which holds because draw_plan calls it before returning.
        draw_plan(camera, target, behind ? [&] { behind(clip); } : std::function<void()>{});
    }
}

// Sends the plan held in Impl. The caller must have built it and bound the target. The order
// inside matters: clears, then batches with the backdrop slipped in before the first transparent
// one, then lines and particles, which test against the finished depth.
void Renderer::draw_plan(const Camera& camera, RenderTarget* target,
                         const std::function<void()>& behind) {
    Impl& d = *impl_;
    const DrawPlan& plan = d.plan;
    const glm::ivec4 v = plan.viewport();
    const glm::ivec4 sc = plan.scissor();
    glViewport(v.x, v.y, v.z, v.w);
    // glClear ignores the viewport but obeys the scissor, so this keeps the clears below inside
    // the planned rectangle.
    glScissor(sc.x, sc.y, sc.z, sc.w);
    glEnable(GL_SCISSOR_TEST);
    // The masks apply to glClear too: with depth writes still off from an earlier draw, the depth
    // buffer would silently keep its old content.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clear == ClearMode::Color) {
        glClearColor(camera.clear_color.x, camera.clear_color.y, camera.clear_color.z,
                     camera.clear_color.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (!plan.depth_fills().empty()) {
        // Depth 0 is the near plane, so with GL_LEQUAL practically nothing passes the test inside
        // these rectangles, and meshes there cost no shading.
        glClearDepth(0.0);
        for (const glm::ivec4& f : plan.depth_fills()) {
            glScissor(f.x, f.y, f.z, f.w);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The clear value is lasting GL state. Left at 0, the next ordinary clear would hide the
        // whole scene.
        glClearDepth(1.0);
        glScissor(sc.x, sc.y, sc.z, sc.w);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const glm::mat4& view_proj = plan.view_proj();
    const glm::vec3 eye = camera.position;
    const glm::vec3 fwd = camera.forward();
    const std::span<const PlannedDraw> draws = plan.draws();
    // One entry per planned draw, in plan order, so a batch is the run of count entries starting
    // at b.first. Everything is uploaded once and the batches only point into it.
    d.instances.resize(draws.size());
    for (size_t i = 0; i < draws.size(); i++) Impl::fill_instance(d.instances[i], *draws[i].item);
    glBindBuffer(GL_ARRAY_BUFFER, d.instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances.size() * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(d.instances.size() * sizeof(Instance)),
                    d.instances.data());

    const Program* current = nullptr;
    int unflushed_triangles = 0;
    bool behind_done = !behind;
    // Draws the backdrop through the caller's function. While behind_world is set, draw_quads puts
    // its quads on the far plane with the depth test on, so only pixels no mesh has covered are
    // filled. The function may draw quads but must not start another render, which would rebuild
    // the plan being walked here.
    auto draw_behind = [&] {
        behind_done = true;
        d.behind_world = true;
        behind();
        d.behind_world = false;
        // The function has used GL for its own draws, so target, viewport, scissor and depth test
        // are set again. Clearing current makes the next batch select its program and frame
        // uniforms anew; blending, depth writes and culling are set for each batch anyway.
        d.bind_target(target);
        glViewport(v.x, v.y, v.z, v.w);
        glScissor(sc.x, sc.y, sc.z, sc.w);
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        current = nullptr;
    };
    for (const DrawBatch& b : plan.batches()) {
        // The first draw speaks for its batch: mesh, sub-mesh, shader and shared properties are
        // taken from it, and only the instance data differs.
        const PlannedDraw& head = draws[b.first];
        // Transparent surfaces blend with what is already there, so the backdrop has to be in
        // place before the first of them.
        if (head.transparent && !behind_done) draw_behind();
        const Material& m = *head.item->material;
        const ShaderInfo& shader = m.shader();
        Program* p = d.program(shader.program);
        if (!p) continue;
        // Camera and light stay the same during one plan, so they are sent only when the program
        // changes; material values are sent for each batch.
        if (p != current) {
            d.set_frame_uniforms(*p, view_proj, eye, light_);
            current = p;
        }
        d.set_material_uniforms(*p, m);
        const bool alpha = shader.blend == BlendMode::Alpha;
        if (alpha) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // Transparent surfaces are tested against depth but do not write it, so they do not hide
        // others drawn after them.
        glDepthMask(alpha ? GL_FALSE : GL_TRUE);
        if (shader.cull_back_faces) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // The view mirror turns counter-clockwise faces clockwise; mirrored objects undo it.
        glFrontFace(head.mirrored ? GL_CCW : GL_CW);

        const GpuMesh& gm = d.gpu_mesh(*head.item->mesh);
        glBindVertexArray(gm.vao);
        // gpu_mesh may have bound the mesh's own vertex buffer while uploading.
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // must be bound again first.
        glBindBuffer(GL_ARRAY_BUFFER, d.instance_vbo);
        // GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are
        // moved instead. An Instance is 176 bytes, so a batch starting at draw 3 reads from byte
        // 528, and attribute a from 16 * a bytes further on.
        const size_t base = b.first * sizeof(Instance);
        for (GLuint a = 0; a < kInstanceAttributes; a++) {
            glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(Instance),
                                  reinterpret_cast<void*>(base + a * sizeof(glm::vec4)));
        }
        const SubMesh& sm =
            head.item->mesh->data().sub_meshes[static_cast<size_t>(head.item->sub_mesh)];
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(sm.index_count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(sm.first_index) * sizeof(uint32_t)),
            static_cast<GLsizei>(b.count));
        stats_.draw_calls++;
        stats_.instances += static_cast<int>(b.count);
        stats_.triangles += static_cast<int>(sm.index_count / 3 * b.count);
        // A software rasteriser shades nothing before a flush: handing it the triangles in
        // parts lets its threads shade one part while this thread sets up the next.
        unflushed_triangles += static_cast<int>(sm.index_count / 3 * b.count);
        if (unflushed_triangles >= kTrianglesPerFlush) {
            glFlush();
            unflushed_triangles = 0;
        }
    }
    // No transparent batch came along, or there were no batches at all; the backdrop is still
    // owed.
    if (!behind_done) draw_behind();
    glBindVertexArray(0);

    Impl::use_effect_state();
    // An orthographic camera looks along parallel rays. Moving the eye 10000 units back makes the
    // directions from it to the line almost parallel as well, so the strip is turned to face the
    // view and not the camera's position.
    const glm::vec3 line_eye =
        camera.projection == Projection::Orthographic ? eye - fwd * 1.0e4f : eye;
    for (const LineItem* item : plan.lines()) {
        const LineItem& line = *item;
        if (!d.expect_program(*line.material, "line")) continue;
        Program* p = d.program("line");
        if (!p) continue;
        d.vertices.clear();
        build_line_strip(line.points, line.width, line_eye, line.color, d.vertices);
        // Too little to draw, such as a line that yields no triangles; leaving here avoids an
        // empty draw call.
        if (d.vertices.empty()) continue;
        d.set_frame_uniforms(*p, view_proj, eye, light_);
        d.set_material_uniforms(*p, *line.material);
        // Reports a way play has just met, so it need not be drawn ahead. Once none are waiting,
        // the work of describing it is skipped.
        if (d.ways.waiting())
            d.ways.seen(Impl::dynamic_way("line", Impl::kind_of(target), true, true,
                                          d.texture_kinds(*line.material)));
        d.upload_dynamic();
        d.draw_dynamic(0, static_cast<GLsizei>(d.vertices.size()), stats_);
    }
    // The camera's own axes in world space. Squares built from them lie parallel to the picture,
    // whatever the particle's position.
    const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
    for (const ParticleItem* planned : plan.particles()) {
        const ParticleItem& item = *planned;
        if (!d.expect_program(*item.material, "particle")) continue;
        Program* p = d.program("particle");
        if (!p) continue;
        d.vertices.clear();
        for (const ParticleSystem::Particle& pt : item.system->particles()) {
            // Half the side, because the corners go out from the centre both ways: a size of 0.2
            // puts them 0.1 to each side.
            const float h = item.system->size_of(pt) * 0.5f;
            const glm::vec4 c = item.system->color_of(pt);
            const glm::vec3 rx = right * h, uy = up * h;
            // uv v = 0 at the top of the square, as for every texture.
            const BillboardVertex tl{pt.position - rx + uy, {0, 0}, c},
                tr{pt.position + rx + uy, {1, 0}, c};
            const BillboardVertex br{pt.position + rx - uy, {1, 1}, c},
                bl{pt.position - rx - uy, {0, 1}, c};
            d.vertices.insert(d.vertices.end(), {tl, tr, br, tl, br, bl});
        }
        if (d.vertices.empty()) continue;
        d.set_frame_uniforms(*p, view_proj, eye, light_);
        const Texture* own = item.material->get_texture("_MainTex");
        d.set_material_uniforms(*p, *item.material);
        // set_material_uniforms has bound white for the missing texture and left unit 0 active, so
        // the dot replaces it there. This needs "_MainTex" to be the shader's first texture
        // property, and it must come after that call.
        if (!own) glBindTexture(GL_TEXTURE_2D, d.gpu_texture(d.circle.get()));
        if (d.ways.waiting()) {
            auto textures = d.texture_kinds(*item.material);
            // The same replacement in the description, so that it names the texture actually
            // bound.
            if (!own && !textures.empty()) textures.front().second = TextureKind::of(*d.circle);
            d.ways.seen(Impl::dynamic_way("particle", Impl::kind_of(target), true, true,
                                          std::move(textures)));
        }
        d.upload_dynamic();
        d.draw_dynamic(0, static_cast<GLsizei>(d.vertices.size()), stats_);
    }
    glBindVertexArray(0);
    // Later clears obey the depth mask, so it is switched on again; blending and the scissor are
    // switched off for code that does not expect them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    d.check_errors("render");
}

void Renderer::draw_quads(const Texture* texture, std::span<const Quad> quads,
                          const QuadStyle& style, RenderTarget* target) {
    Impl& d = *impl_;
    if (!d.ready || quads.empty()) return;
    d.collect_garbage();
    // Without a texture the sampling mode plays no part and the plain colour program is used.
    const char* program = !texture                                ? "quad_color"
                          : style.sampling == QuadSampling::Rgba  ? "quad_rgba"
                          : style.sampling == QuadSampling::Alpha ? "quad_alpha"
                                                                  : "quad_distance";
    Program* p = d.program(program);
    if (!p) return;
    const glm::ivec2 size = d.bind_target(target);
    glViewport(0, 0, size.x, size.y);
    if (style.scissor) {
        const glm::ivec4 s = *style.scissor;
        // Nothing could be visible, and GL reports an error for a negative width or height.
        if (s.z <= 0 || s.w <= 0) return;
        glEnable(GL_SCISSOR_TEST);
        // The interface counts y from the top and GL from the bottom. On a target 600 high, a box
        // at y 10 with height 50 starts at 600 - 10 - 50 = 540.
        glScissor(s.x, size.y - s.y - s.w, s.z, s.w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (d.behind_world) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    // Quads leave depth alone even behind the world, so transparent meshes and effects drawn
    // afterwards are tested against the real scene.
    glDepthMask(GL_FALSE);
    // Opaque colour fills replace what is under them; skipping the blend saves reading it.
    const bool opaque = !texture && std::all_of(quads.begin(), quads.end(),
                                                [](const Quad& q) { return q.color.a >= 1.0f; });
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    d.vertices.clear();
    // -1 is the far plane of the projection below: depth 1, where nothing was drawn.
    const float z = d.behind_world ? -1.0f : 0.0f;
    // All quads go into one draw call, two triangles each, sharing the diagonal from top-left to
    // bottom-right. They are drawn in the order given, so later ones lie over earlier ones.
    for (const Quad& q : quads) {
        const BillboardVertex v0{{q.corners[0], z}, q.uv_min, q.color};
        const BillboardVertex v1{{q.corners[1], z}, {q.uv_max.x, q.uv_min.y}, q.color};
        const BillboardVertex v2{{q.corners[2], z}, q.uv_max, q.color};
        const BillboardVertex v3{{q.corners[3], z}, {q.uv_min.x, q.uv_max.y}, q.color};
        d.vertices.insert(d.vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    glUseProgram(p->id);
    // Bottom is the height and top is 0, which turns y downwards, so corners can be given in
    // pixels as they are.
    const glm::mat4 proj =
        glm::ortho(0.0f, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(p->uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(proj));
    // Both values are clamped to the range of the distance field. If no texture was given,
    // uniforms missing from the colour program are simply ignored.
    if (style.sampling == QuadSampling::DistanceField) {
        glUniform4fv(p->uniform("u_outline_color"), 1, glm::value_ptr(style.outline_color));
        glUniform1f(p->uniform("u_outline_width"), std::clamp(style.outline_width, 0.0f, 0.5f));
        glUniform1f(p->uniform("u_edge"), std::clamp(style.edge, 0.0f, 1.0f));
    }
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.gpu_texture(texture));
        glUniform1i(p->uniform("u_texture"), 0);
    }
    if (d.ways.waiting()) {
        std::vector<std::pair<std::string, TextureKind>> textures;
        if (texture) textures.emplace_back("u_texture", TextureKind::of(*texture));
        // The flags mirror the GL state chosen above; if they drifted apart, the wrong way would
        // be taken off the waiting list.
        d.ways.seen(Impl::dynamic_way(program, Impl::kind_of(target), !opaque, d.behind_world,
                                      std::move(textures)));
    }
    d.upload_dynamic();
    d.draw_dynamic(0, static_cast<GLsizei>(d.vertices.size()), stats_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    d.check_errors("draw_quads");
}

void Renderer::blit(const RenderTarget& source, RenderTarget* dest,
                    std::span<const glm::ivec4> only) {
    Impl& d = *impl_;
    if (!d.ready) return;
    d.collect_garbage();
    d.bind_target(&source);
    // Read only after binding the source, which may just have created or rebuilt its framebuffer.
    const GLuint from = d.targets[source.id()].fbo;
    const glm::ivec2 size = d.bind_target(dest);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    // A whole number of pixels per source pixel stretches evenly without filtering, which costs
    // a software rasteriser a good part of a full-screen pass.
    const bool even = size.x % source.size().x == 0 && size.y % source.size().y == 0;
    const GLenum filter = even ? GL_NEAREST : GL_LINEAR;
    using Stretch = DrawWay::Stretch;
    if (d.ways.waiting())
        d.ways.seen(Impl::blit_way(Impl::kind_of(dest),
                                   size == source.size() ? Stretch::None
                                   : even                ? Stretch::WholeMultiple
                                                         : Stretch::Smooth,
                                   !only.empty()));
    // A whole copy needs no scissor (a driver may then copy memory instead of drawing).
    glDisable(GL_SCISSOR_TEST);
    if (only.empty())
        glBlitFramebuffer(0, 0, source.size().x, source.size().y, 0, 0, size.x, size.y,
                          GL_COLOR_BUFFER_BIT, filter);
    // Each rectangle repeats the full copy under a scissor instead of copying a part. The mapping
    // from source to destination stays the same, so the pixels match those of a whole copy,
    // without seams from rounding.
    for (const glm::ivec4& r : only) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, size.y - r.y - r.w, r.z, r.w);
        glBlitFramebuffer(0, 0, source.size().x, source.size().y, 0, 0, size.x, size.y,
                          GL_COLOR_BUFFER_BIT, filter);
    }
    glDisable(GL_SCISSOR_TEST);
    // Puts the reading side back on the destination, so no later read takes pixels from the source
    // by accident.
    d.bind_target(dest);
    d.check_errors("blit");
}

Bitmap Renderer::read_back(const RenderTarget* target) {
    Impl& d = *impl_;
    if (!d.ready) return {};
    // Binding a target also makes it the one to read from. For the screen the back buffer is
    // chosen, so this has to run before the buffers are swapped.
    const glm::ivec2 size = d.bind_target(target);
    if (!target) glReadBuffer(GL_BACK);
    Bitmap image(size.x, size.y);
    std::vector<uint8_t> rows(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // GL delivers the bottom row first and the bitmap starts at the top: with four rows, image row
    // 0 comes from row 3.
    for (int y = 0; y < size.y; y++)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(size.y - 1 - y) * stride], stride);
    d.check_errors("read_back");
    return image;
}

void Renderer::finish() {
    // Blocks until GL has carried out all the commands given so far, so it suits measuring rather
    // than ordinary frames.
    if (impl_->ready) glFinish();
}

// Draws waiting ways until one takes longer than kBuilt, then stops, so a call pays for about one
// slow build. The result is true while ways are left, which tells the caller to call again.
bool Renderer::prepare_ahead() {
    Impl& d = *impl_;
    if (!d.ready) return false;
    using clock = std::chrono::steady_clock;
    // A way met for the first time costs the driver milliseconds; one met before, nothing.
    constexpr auto kBuilt = std::chrono::milliseconds(2);
    while (auto way = d.ways.next()) {
        const auto start = clock::now();
        d.draw_way(*way);
        // The time is checked after the draw, as the cost is not known before: a way done in 0.1
        // ms lets the loop go on, one of 5 ms ends it.
        if (clock::now() - start > kBuilt) break;
    }
    // The early draws bind small targets of their own; the screen is bound again for whatever
    // comes next.
    d.bind_target(nullptr);
    d.check_errors("prepare_ahead");
    return d.ways.waiting() > 0;
}

// Links each program with the GLES header on the desktop driver and returns one message per
// failure. An empty list means success only if supported was set to true; the pointer must not be
// null.
std::vector<std::string> Renderer::check_gles_shaders(bool* supported) {
    std::vector<std::string> failures;
    *supported = impl_->ready && epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    if (!*supported) return failures;
    // The quad programs are listed by hand because they are chosen in draw_quads; the others come
    // from the shader table, and the search keeps a program shared by several shaders from being
    // linked twice.
    std::vector<std::string> names{"quad_color", "quad_rgba", "quad_alpha", "quad_distance"};
    for (const ShaderInfo& s : all_shaders())
        if (std::find(names.begin(), names.end(), s.program) == names.end())
            names.push_back(s.program);
    for (const std::string& name : names) {
        std::string text;
        const GLuint p = link_program(*shader_source(name), true, text);
        if (p) {
            // Only the outcome matters here, so the program is deleted at once and does not enter
            // Impl's map.
            glDeleteProgram(p);
        } else {
            failures.push_back(name + ": " + text);
        }
    }
    return failures;
}

}  // namespace hw
