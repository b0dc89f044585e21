/*
 * Compiles a vertex and a fragment shader, links them and sets uniforms by name. The shader bodies
 * carry no version line; the one for the platform is put in front of them, so the same text serves
 * desktop GL and WebGL2. build() comes first, then use(), then the setters, because a uniform is
 * written to whichever program is in use. Uniform locations are kept after the first lookup.
 */
#include "engine/render/detail/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

#ifdef __EMSCRIPTEN__
// WebGL2's GLSL ES 3.00 takes the same bodies; it only wants every precision said.
constexpr const char* kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

// Returns the shader, which the caller then owns, or 0 after logging the driver's message.
GLuint compile(const char* name, GLenum kind, const char* body) {
    const GLuint s = glCreateShader(kind);
    // GL joins the two strings in this order, and the version line has to come before any other
    // code.
    const char* parts[] = {kVersion, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::error(std::string("renderer: shader ") + name + " does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The source is left with id 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0)), locations_(std::move(o.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        // The program held so far is freed before the new one is taken over. Without the self
        // check, moving an object to itself would delete its own program.
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
        locations_ = std::move(o.locations_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexBody);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before this test, so one failed build reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(id_, sizeof info, nullptr, info);
        Log::error(std::string("renderer: program ") + name + " does not link: " + info);
        glDeleteProgram(id_);
        // Keeps the destructor from deleting the same id again.
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A result of -1 is kept too, so a uniform the program lacks is looked up only once. GL
    // ignores writes to location -1, which makes setting it harmless.
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::set(const char* name, int v) { glUniform1i(location(name), v); }
void GlProgram::set(const char* name, float v) { glUniform1f(location(name), v); }
void GlProgram::set(const char* name, glm::vec2 v) { glUniform2fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, glm::vec3 v) { glUniform3fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, glm::vec4 v) { glUniform4fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::mat3& m) {
    // No transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::detail
