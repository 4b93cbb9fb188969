/*
 * Turns a pair of GLSL sources into a linked program and feeds its uniforms. Build puts a version
 * line in front of each source, compiles both, links them and looks up the uniform locations once,
 * so the setters only index an array. The setters write to whichever program is in use, so Use has
 * to come before them.
 */
#include "platform/render/gpu_program.h"

#include "platform/log/log.h"

#include <epoxy/gl.h>

#include <string>

namespace {

// GLSL names, in the order of Uniform.
constexpr const char* kUniformNames[] = {
    "uModel",          "uView",        "uProjection", "uInverseViewProjection",
    "uCameraPosition", "uCameraRight", "uCameraUp",   "uColor",
    "uEmissionColor",  "uGlossiness",  "uShininess",  "uColorDim",
    "uColorDark",      "uBands",       "uRimColor",   "uRimSize",
    "uSkyTop",         "uSkyHorizon",  "uSkyBottom",  "uSkyExponents",
    "uLightDirection", "uLightColor",  "uAmbient",    "uFogColor",
    "uFogRange",       "uFogOn",       "uSquare",
};
// Checks the count alone. The order must be kept by hand, because names and enum values are paired
// by index: Uniform::View is 1 and so is "uView".
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

// GLSL wants #version ahead of all other code, so the sources passed in must not carry one. Needs
// a current context, which glGetString reads from.
std::string Prefix() {
    // A GLES context reports "OpenGL ES" in its version string.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es =
        version != nullptr && std::string(version).find("OpenGL ES") != std::string::npos;
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint Compile(const char* name, GLenum type, const char* source) {
    const std::string text = Prefix() + source;
    const char* sources[] = {text.c_str()};
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
    Log::Error("Shader {} ({}) does not compile: {}", name,
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool GpuProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    Destroy();
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one Build logs the errors of both.
    // glDeleteShader ignores 0, so the failed stage needs no check.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[1024] = {};
        glGetProgramInfoLog(program, sizeof(message), nullptr, message);
        Log::Error("Shader {} does not link: {}", name, message);
        glDeleteProgram(program);
        return false;
    }
    // Set only after a successful link, so a failed Build leaves id at 0 and Valid() false.
    id = program;
    for (size_t i = 0; i < locations.size(); ++i) {
        // The location is -1 when the program has no active uniform of that name; the setters skip
        // those.
        locations[i] = glGetUniformLocation(program, kUniformNames[i]);
    }
    return true;
}

void GpuProgram::Destroy() {
    if (id != 0) glDeleteProgram(id);
    id = 0;
}

void GpuProgram::Use() const {
    glUseProgram(id);
}

void GpuProgram::Set(Uniform uniform, float value) const {
    const int location = locations[static_cast<size_t>(uniform)];
    if (location >= 0) glUniform1f(location, value);
}

void GpuProgram::Set(Uniform uniform, const float* vec, int components) const {
    const int location = locations[static_cast<size_t>(uniform)];
    if (location < 0) return;
    // Any count other than 2 or 3 reads four floats from vec.
    switch (components) {
        case 2:
            glUniform2fv(location, 1, vec);
            break;
        case 3:
            glUniform3fv(location, 1, vec);
            break;
        default:
            glUniform4fv(location, 1, vec);
            break;
    }
}

void GpuProgram::SetMatrix(Uniform uniform, const float* matrix4) const {
    const int location = locations[static_cast<size_t>(uniform)];
    // GL_FALSE means the 16 floats are read column by column, which is glm's default layout.
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, matrix4);
}
