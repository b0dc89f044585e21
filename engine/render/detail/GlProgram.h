#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace engine::detail {

/// A linked GL program and its uniform locations. Move-only; deletes itself.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false (and one log line with the driver's message) on failure.
    [[nodiscard]] bool build(const char* name, const char* vertexBody, const char* fragmentBody);
    void use() const { glUseProgram(id_); }
    [[nodiscard]] GLuint id() const { return id_; }

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, glm::vec2 v);
    void set(const char* name, glm::vec3 v);
    void set(const char* name, glm::vec4 v);
    void set(const char* name, const glm::mat3& m);
    void set(const char* name, const glm::mat4& m);

    /// The location of uniform `name` (-1 when the program has none), looked up once.
    [[nodiscard]] GLint location(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::detail
