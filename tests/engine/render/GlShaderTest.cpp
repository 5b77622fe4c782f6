/*
 * Compiles and links small shader programs on a real GL context and checks both the working result
 * and the text of build errors. The fixture opens the window first, since building needs a current
 * context.
 */
#include "engine/render/GlShader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// Neither source has a version line, so Build has to supply one from its preamble.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
out vec3 v_value;
void main() { v_value = a_position; gl_Position = vec4(a_position, 1.0); }
)";
constexpr const char* kFragment = R"(
in vec3 v_value;
out vec4 o_colour;
void main() { o_colour = vec4(v_value, 1.0); }
)";

class GlShaderTest : public ::testing::Test {
protected:
    void SetUp() override { WindowOfSize(540, 960); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(GlShaderTest, BuildsAProgramWithTheContextsVersionLine) {
    const GlProgram program = GlProgram::Build("pass-through", kVertex, kFragment);
    EXPECT_NE(program.Id(), 0u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(GlProgram::Preamble().rfind("#version 330 core", 0), 0u);
}

TEST_F(GlShaderTest, FailuresNameTheProgramTheStageAndTheReason) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* expected;
    };
    const Case cases[] = {
        {"void main() { gl_Position = undefinedThing; }", kFragment, "the vertex shader"},
        {kVertex, "out vec4 o; void main() { o = vec4(1.0) + ; }", "the fragment shader"},
        // Each stage compiles on its own; the varying's types disagree.
        {kVertex, "in vec2 v_value; out vec4 o; void main() { o = vec4(v_value, 0.0, 1.0); }",
         "does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        try {
            // Build must throw; if it returns, the failure on the next line is recorded.
            GlProgram::Build("broken", c.vertex, c.fragment);
            ADD_FAILURE() << "expected a build error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'broken'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // Thirty characters beyond the expected phrase leave room for the program name and
            // some of the driver's own text.
            EXPECT_GT(message.size(), std::string(c.expected).size() + 30) << "no driver log";
        }
    }
}

}  // namespace
}  // namespace engine::testing
