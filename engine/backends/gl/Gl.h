#pragma once
// The OpenGL ES 3.0 API: the same header natively (Mesa's GLESv2) and on the web (WebGL2 through
// emscripten).

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Compiles and links a program from one vertex and one fragment source (both "#version 300 es").
// Returns 0 and logs the compiler's message on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Logs any pending GL error with `where`; returns true when there was none.
bool CheckError(const char* where);

}  // namespace engine::gl
