#pragma once

#include <string>
#include <string_view>

namespace engine {

// A linked GLSL program. Sources are written without a #version line: the line (and the
// precision statements) for the context at hand are put in front, "330 core" on desktop GL
// and "300 es" on OpenGL ES 3.0, so one source serves both. Needs a current context.
class GlProgram {
public:
    // Throws std::runtime_error naming the program, the stage and the driver's log when a
    // stage fails to compile or the program fails to link.
    static GlProgram Build(const std::string& name, std::string_view vertexSource,
                           std::string_view fragmentSource);
    // What Build puts in front of every source.
    static std::string Preamble();

    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;

private:
    std::string name_;
    unsigned int id_ = 0;
};

}  // namespace engine
