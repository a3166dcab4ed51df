#pragma once
// The shader sources, one set for the native and the web build (GLSL ES 3.00).
//
// Vertex attribute locations shared by every world program: 0 position, 1 normal, 2 uv, 3 colour.
// What differs per instance (the model matrix, the colour, emission and smoothness) is read from the
// instance texture by gl_InstanceID, from the batch's first instance (a uniform): a batch needs no
// vertex attribute set of its own, only that one number.

namespace engine::gl::shaders {

// The instance texture of the world and shadow shaders: each instance is six RGBA float texels (the
// model matrix's columns, the colour, the parameters), this many instances to a row.
inline constexpr int kTexelsPerInstance = 6;
inline constexpr int kInstancesPerRow = 170;

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
