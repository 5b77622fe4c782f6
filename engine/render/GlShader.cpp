/*
 * Turns GLSL source into a linked program and owns its GL handle. Build compiles the vertex stage,
 * then the fragment stage, each prefixed with Preamble, and links the two; a failure at any step
 * frees the GL objects made so far and throws with the driver's log. A GlProgram is handed over by
 * moving, so one object at a time deletes the handle.
 */
#include "engine/render/GlShader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the terminating null and is 0 when there is no log, so at
    // least one byte is kept and the text is then cut at the first null.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

GLuint CompileStage(const std::string& program, GLenum stage, std::string_view source) {
    const std::string text = GlProgram::Preamble() + std::string(source);
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const GLuint shader = glCreateShader(stage);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("shader program '" + program + "': the " + stageName +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

std::string GlProgram::Preamble() {
    if (epoxy_is_desktop_gl()) {
        return "#version 330 core\n";
    }
    // ES gives fragment shaders no default precision for float, and gives sampler2DShadow none in
    // either stage, so sources without these statements would not compile there.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n";
}

GlProgram GlProgram::Build(const std::string& name, std::string_view vertexSource,
                           std::string_view fragmentSource) {
    const GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is a bare handle with no owner, so it has to be deleted by hand before
        // the error travels on.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // A shader marked for deletion lives on while it is attached. Detaching first lets the deletes
    // below free both stages at once, whether or not the link worked.
    glDetachShader(id, vertex);
    glDetachShader(id, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ProgramLog(id);
        glDeleteProgram(id);
        throw std::runtime_error("shader program '" + name + "' does not link: " + log);
    }
    GlProgram program;
    program.name_ = name;
    program.id_ = id;
    return program;
}

GlProgram::~GlProgram() {
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(std::move(other.name_)), id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) {
            glDeleteProgram(id_);
        }
        name_ = std::move(other.name_);
        // Leaving 0 behind makes the moved-from program's destructor skip the delete.
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine
