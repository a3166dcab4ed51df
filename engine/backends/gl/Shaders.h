#pragma once
// The shader sources, one set for the native and the web build (GLSL ES 3.00).
//
// Vertex attribute locations shared by every world program: 0 position, 1 normal, 2 uv, 3 colour;
// per instance 4..7 the model matrix columns, 8 colour, 9 emission (rgb) and smoothness (a).

namespace engine::gl::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
