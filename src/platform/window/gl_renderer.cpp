/*
 * Draws a list of lit meshes and then flat screen rectangles over them with OpenGL 3.3, into
 * whichever framebuffer is bound. Init builds one shader program for the scene and one for the
 * overlay. AddMesh and AddTexture upload data and hand back ids, which are indices into the
 * vectors in Impl, and the items given to Draw refer to those ids. Draw clears, draws the scene
 * with depth testing and ends with DrawOverlay. UseOffscreenFrame leaves a frame of its own bound,
 * so later Draw and ReadPixels calls act on that. Every call needs the same GL context to be
 * current.
 */
#include "platform/window/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/core/log.h"

namespace engine {
namespace {

// The attribute locations 0, 1 and 2 must match those AddMesh sets up. The world position is
// passed on because the fragment shader measures fog from it.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  gl_Position = u_view_projection * world;
}
)";

// The normal is flipped for back faces before snow and light use it. Snow cover rises smoothly
// with n.y: at 0.7, midway between 0.55 and 0.85, it is half of u_snow. Fog grows with the square
// of the distance, so halfway to u_fog_distance a pixel takes a quarter of the sky colour, and
// from there on up to all of it. The output alpha is always 1.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform bool u_textured;
uniform sampler2D u_texture;
uniform vec3 u_to_sun;
uniform vec3 u_sun;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec3 u_eye;
uniform float u_fog_distance;
uniform float u_snow;
out vec4 frag;
void main() {
  vec3 n = normalize(v_normal);
  // Both sides of a face are lit as its outside.
  if (!gl_FrontFacing) n = -n;
  vec4 base = u_color;
  if (u_textured) base *= texture(u_texture, v_uv);
  // Snow settles on faces that look up.
  float cover = u_snow * smoothstep(0.55, 0.85, n.y);
  vec3 albedo = mix(base.rgb, vec3(0.95, 0.96, 1.0), cover);
  vec3 lit = albedo * (u_ambient + u_sun * max(dot(n, u_to_sun), 0.0));
  float fog = clamp(distance(v_world, u_eye) / u_fog_distance, 0.0, 1.0);
  frag = vec4(mix(lit, u_sky, fog * fog), 1.0);
}
)";

// Positions are pixels from the top left with y down, turned here into clip space. On a 1280 x 720
// screen (0, 0) becomes (-1, 1) and (640, 180) becomes (0, 0.5).
constexpr const char* kOverlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform vec2 u_screen;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform bool u_textured;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = u_textured ? v_color * texture(u_texture, v_uv) : v_color; }
)";

// Uploaded as raw bytes: Init describes position, colour and texture coordinates to GL by the
// offsets of x, r and u, so the floats of each group must stay adjacent and in this order.
struct OverlayVertex {
  float x, y, r, g, b, a, u, v;
};

// Returns 0 on failure, with the shader already deleted and the log in `error`, cut to fit the
// buffer. On success `error` is left as it was.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // The number of indices, not of triangles: a quad made of two triangles has 6.
  GLsizei count = 0;
};

struct GpuTexture {
  GLuint name = 0;
  // Kept so that UpdateTexture can insist on the size the storage was made with.
  int width = 0, height = 0;
};

}  // namespace

struct GlRenderer::Impl {
  // Stays 0 until Init has succeeded; Draw then only clears.
  GLuint program = 0;
  // GL silently ignores a uniform set at location -1, so one that the shader compiler dropped does
  // no harm.
  GLint view_projection = -1, model = -1, normal_matrix = -1, color = -1, textured = -1, texture = -1, to_sun = -1,
        sun = -1, ambient = -1, sky = -1, eye = -1, fog_distance = -1, snow = -1;
  // Ids are indices into these vectors. Entries are only ever appended, so an id keeps its meaning
  // for the renderer's lifetime.
  std::vector<GpuMesh> meshes{GpuMesh{}};      // [0] is no mesh
  std::vector<GpuTexture> textures{GpuTexture{}};  // [0] is no texture
  GLuint frame = 0, frame_color = 0, frame_depth = 0;  // the offscreen frame, when used
  GLuint overlay_program = 0, overlay_vao = 0, overlay_vbo = 0;
  GLint overlay_screen = -1, overlay_textured = -1, overlay_texture = -1;
  std::vector<OverlayVertex> overlay_vertices;  // kept between frames

  void DrawOverlay(const std::vector<ScreenRect>& rects, int width, int height);
};

// Turns every rectangle into six vertices, uploads them all at once and draws them in list order,
// so later rectangles cover earlier ones.
void GlRenderer::Impl::DrawOverlay(const std::vector<ScreenRect>& rects, int width, int height) {
  if (rects.empty() || !overlay_program) return;
  overlay_vertices.clear();
  for (const ScreenRect& r : rects) {
    const Color& c = r.color;
    const std::array<ScreenCorner, 4> k = CornersOf(r);
    const auto at = [&](const ScreenCorner& p) { return OverlayVertex{p.x, p.y, c.r, c.g, c.b, c.a, p.u, p.v}; };
    // Two triangles, 0-1-2 and 0-2-3, sharing a diagonal. The draw ranges below rely on exactly
    // six vertices per rectangle.
    overlay_vertices.insert(overlay_vertices.end(), {at(k[0]), at(k[1]), at(k[2]), at(k[0]), at(k[2]), at(k[3])});
  }
  // All overlay vertices have the same depth, and the scene's depths are still in the buffer;
  // order alone must decide what is on top. Draw turns the test on again for the next frame.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_program);
  glUniform2f(overlay_screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(overlay_texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlay_vao);
  // A vertex array does not restore the GL_ARRAY_BUFFER binding, so the buffer has to be bound
  // separately before the upload.
  glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay_vertices.size() * sizeof(OverlayVertex)),
               overlay_vertices.data(), GL_STREAM_DRAW);
  // One draw for each run of rectangles with the same texture, in their order.
  for (std::size_t first = 0; first < rects.size();) {
    // Only neighbours are merged, because gathering equal textures from further along would change
    // what covers what. Textures 3, 3, 5, 3 make three draws; the second has first = 2 and end =
    // 3, so it starts at vertex 12 and takes 6.
    std::size_t end = first + 1;
    while (end < rects.size() && rects[end].texture == rects[first].texture) ++end;
    const TextureId id = rects[first].texture;
    // An id that names no texture falls back to the plain vertex colour.
    const bool textured = id != kNoTexture && id < textures.size();
    glUniform1i(overlay_textured, textured ? 1 : 0);
    if (textured) glBindTexture(GL_TEXTURE_2D, textures[id].name);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
    first = end;
  }
  glBindVertexArray(0);
  // Draw does not set blending itself, so it must be off again before the next scene pass.
  glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Deletes GL objects by name, so the context they were made in must still be current.
GlRenderer::~GlRenderer() {
  if (!impl_->program) return;
  for (GpuMesh& m : impl_->meshes) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  for (GpuTexture& t : impl_->textures)
    if (t.name) glDeleteTextures(1, &t.name);
  glDeleteProgram(impl_->program);
  if (impl_->overlay_program) glDeleteProgram(impl_->overlay_program);
  if (impl_->overlay_vao) glDeleteVertexArrays(1, &impl_->overlay_vao);
  if (impl_->overlay_vbo) glDeleteBuffers(1, &impl_->overlay_vbo);
  if (impl_->frame) glDeleteFramebuffers(1, &impl_->frame);
  if (impl_->frame_color) glDeleteRenderbuffers(1, &impl_->frame_color);
  if (impl_->frame_depth) glDeleteRenderbuffers(1, &impl_->frame_depth);
}

// May be called again with another size: the names are made once and their storage is reallocated.
// On success the frame stays bound, which is how Draw and ReadPixels come to use it; on failure
// the default framebuffer is bound.
bool GlRenderer::UseOffscreenFrame(int width, int height, std::string& error) {
  Impl& g = *impl_;
  if (!g.frame) {
    glGenFramebuffers(1, &g.frame);
    glGenRenderbuffers(1, &g.frame_color);
    glGenRenderbuffers(1, &g.frame_depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, g.frame_color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, g.frame_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, g.frame);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.frame_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.frame_depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the context cannot make a frame of " + std::to_string(width) + " x " + std::to_string(height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  return true;
}

namespace {

// 0 (with the compiler's or linker's log in `error`) when the context cannot build it.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    // The vertex shader already exists here and would leak if only 0 were returned.
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program, so this is
  // right whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    error = std::string("shader program: ") + text;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

// Nothing is stored in Impl until both programs have linked, so a failure leaves the renderer as
// it was, with the reason in `error`.
bool GlRenderer::Init(std::string& error) {
  const GLuint program = Link(kVertexShader, kFragmentShader, error);
  if (!program) return false;
  const GLuint overlay = Link(kOverlayVertexShader, kOverlayFragmentShader, error);
  if (!overlay) {
    glDeleteProgram(program);
    return false;
  }
  Impl& g = *impl_;
  g.overlay_program = overlay;
  g.overlay_screen = glGetUniformLocation(overlay, "u_screen");
  g.overlay_textured = glGetUniformLocation(overlay, "u_textured");
  g.overlay_texture = glGetUniformLocation(overlay, "u_texture");
  glGenVertexArrays(1, &g.overlay_vao);
  // The vertex array records the attribute setup that follows, so DrawOverlay only has to bind it.
  glBindVertexArray(g.overlay_vao);
  glGenBuffers(1, &g.overlay_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlay_vbo);
  const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
  glEnableVertexAttribArray(0);
  // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so
  // overlay_vbo must be bound first. It needs no storage yet.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
  glBindVertexArray(0);
  g.program = program;
  g.view_projection = glGetUniformLocation(program, "u_view_projection");
  g.model = glGetUniformLocation(program, "u_model");
  g.normal_matrix = glGetUniformLocation(program, "u_normal_matrix");
  g.color = glGetUniformLocation(program, "u_color");
  g.textured = glGetUniformLocation(program, "u_textured");
  g.texture = glGetUniformLocation(program, "u_texture");
  g.to_sun = glGetUniformLocation(program, "u_to_sun");
  g.sun = glGetUniformLocation(program, "u_sun");
  g.ambient = glGetUniformLocation(program, "u_ambient");
  g.sky = glGetUniformLocation(program, "u_sky");
  g.eye = glGetUniformLocation(program, "u_eye");
  g.fog_distance = glGetUniformLocation(program, "u_fog_distance");
  g.snow = glGetUniformLocation(program, "u_snow");
  return true;
}

// Uploads the mesh once and returns its id; the first mesh added gets 1. The caller's vertices and
// indices are not needed afterwards.
MeshId GlRenderer::AddMesh(const TriangleMesh& mesh) {
  // 0 is the reserved empty slot, and Draw skips items that carry it.
  if (mesh.indices.empty() || mesh.vertices.empty()) return 0;
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // Unlike the vertex buffer, the index buffer binding is part of the vertex array, so it must be
  // made while m.vao is bound. Draw then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(mesh.indices.size());
  impl_->meshes.push_back(m);
  return static_cast<MeshId>(impl_->meshes.size() - 1);
}

TextureId GlRenderer::AddTexture(int width, int height, std::span<const Color32> texels) {
  // GL reads width * height texels from the pointer without knowing the span's length, so a
  // shorter span would be read past its end. The cast makes the product a size_t rather than an
  // int.
  if (width <= 0 || height <= 0 || texels.size() != static_cast<std::size_t>(width) * height) {
    log::Error("Texture of {} x {} refused: {} texels given", width, height, texels.size());
    return kNoTexture;
  }
  GpuTexture t{0, width, height};
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // Rows are packed without padding. This is context-wide state, so it is set before each upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this line
  // the texture would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering at an edge from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  impl_->textures.push_back(t);
  return static_cast<TextureId>(impl_->textures.size() - 1);
}

// Replaces the picture in place, so the id stays the same and items already using it show the new
// texels. The size must equal the one given to AddTexture; a refusal is logged and leaves the
// texture unchanged.
bool GlRenderer::UpdateTexture(TextureId texture, int width, int height, std::span<const Color32> texels) {
  if (texture == kNoTexture || texture >= impl_->textures.size()) {
    log::Error("Texture update refused: no texture {}", texture);
    return false;
  }
  const GpuTexture& t = impl_->textures[texture];
  if (t.width != width || t.height != height || texels.size() != static_cast<std::size_t>(width) * height) {
    log::Error("Texture update refused: {} x {} with {} texels for a texture of {} x {}", width, height, texels.size(),
               t.width, t.height);
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return true;
}

// Draws one frame into the bound framebuffer; width and height are in pixels and also set the
// scale of the overlay's coordinates.
void GlRenderer::Draw(const DrawList& list, int width, int height) {
  const Impl& g = *impl_;
  glViewport(0, 0, width, height);
  const SceneLight& light = list.light;
  glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
  // Cleared before the program check, so a renderer without programs still shows the sky colour.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!g.program) return;
  glEnable(GL_DEPTH_TEST);
  // Both sides of a face are drawn; the fragment shader turns the normal round for the back ones.
  glDisable(GL_CULL_FACE);
  glUseProgram(g.program);
  // The view is applied first, then the projection, as the shader multiplies column vectors from
  // the right.
  const Matrix4x4 view_projection = list.projection * list.view;
  glUniformMatrix4fv(g.view_projection, 1, GL_FALSE, view_projection.m);
  glUniform3f(g.to_sun, light.to_sun.x, light.to_sun.y, light.to_sun.z);
  glUniform3f(g.sun, light.sun.r, light.sun.g, light.sun.b);
  glUniform3f(g.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform3f(g.sky, light.sky.r, light.sky.g, light.sky.b);
  glUniform3f(g.eye, list.eye.x, list.eye.y, list.eye.z);
  // The shader divides by this distance, so it is kept at 1 or more.
  glUniform1f(g.fog_distance, std::max(light.fog_distance, 1.0f));
  glUniform1f(g.snow, light.snow);
  glUniform1i(g.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  // Texture unit 0 may still hold anything from an upload or the last overlay, so the first
  // textured item always binds. After that, items with textures 4, 4, 7 cost two binds.
  TextureId bound = kNoTexture;
  for (const DrawItem& item : list.items) {
    if (item.mesh == 0 || item.mesh >= g.meshes.size()) continue;
    const GpuMesh& mesh = g.meshes[item.mesh];
    // The inverse transpose keeps normals perpendicular under uneven scaling: a model stretched by
    // 2 along x multiplies a normal's x by 0.5. The shader restores the length.
    const Matrix4x4 n = item.model.Inverse().Transpose();
    // The upper left 3 x 3 part: the first three entries of each group of four, leaving out the
    // translation.
    const float normal_matrix[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix4fv(g.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(g.normal_matrix, 1, GL_FALSE, normal_matrix);
    glUniform4f(g.color, item.color.r, item.color.g, item.color.b, item.color.a);
    const bool textured = item.texture != kNoTexture && item.texture < g.textures.size();
    glUniform1i(g.textured, textured ? 1 : 0);
    if (textured && item.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, g.textures[item.texture].name);
      bound = item.texture;
    }
    glBindVertexArray(mesh.vao);
    // With an index buffer bound, the last argument is an offset into it, so null means from the
    // first index. The type matches the 32-bit indices uploaded by AddMesh.
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  }
  // Unbound so that later buffer setup cannot alter the last mesh's vertex array.
  glBindVertexArray(0);
  // Comes last so that it lies over the finished scene. It goes through impl_ because g is const
  // and DrawOverlay refills overlay_vertices.
  impl_->DrawOverlay(list.overlay, width, height);
}

// Blocks until the GPU has carried out every command issued so far.
void GlRenderer::Finish() { glFinish(); }

// Returns the bound framebuffer's pixels with the top row first; a width or height of zero or less
// gives an empty vector.
std::vector<Color32> GlRenderer::ReadPixels(int width, int height) {
  std::vector<Color32> bottom_up(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
  if (bottom_up.empty()) return bottom_up;
  // Rows are to be written without padding, as the vector has room for exactly width * height
  // pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<Color32> rows(bottom_up.size());
  // GL delivers the bottom row first, so the rows are reversed: with a height of 3, row 0 goes to
  // row 2 and row 1 stays.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
  return rows;
}

}  // namespace engine
