/*
 * Builds shader programs and reports GL errors through the log. BuildProgram compiles both stages,
 * links them and hands over a program the caller must delete, or 0 after logging why; CheckError
 * empties GL's error state.
 */
#include <cstdio>
#include <vector>

#include "engine/backends/gl/Gl.h"
#include "engine/core/Log.h"

namespace engine::gl {

namespace {
// Returns 0 after logging and deleting the shader on failure.
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // GL may report a log length of 0; at least one zero byte keeps the text below a valid
        // string.
        std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        Log::Error(std::string("Shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex stage failed, so one run logs the errors of both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        Log::Error(std::string("Shader ") + name + " does not link: " + log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool CheckError(const char* where) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return true;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", unsigned(e));
    Log::Error(std::string("GL error ") + buf + " in " + where);
    // Drains further errors, so a later check does not blame another place for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
}

}  // namespace engine::gl
