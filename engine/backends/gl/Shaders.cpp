/*
 * Holds the GLSL ES 3.00 sources for drawing the world, its shadow map, the sky and the interface.
 * The world and shadow vertex shaders share one macro that fetches instance data from a float
 * texture, so both place a given instance identically. The world fragment shader then compares
 * against the depths drawn through the shadow pair. Each source must begin with its #version
 * directive, so nothing, not even a newline, may come before it in the string.
 */
#include "engine/backends/gl/Shaders.h"

namespace engine::gl::shaders {

// Each instance is six texels of the instance texture (the model matrix's four columns, the colour,
// the parameters), kInstancesPerRow instances to a row; a batch's instances start at uInstanceBase.
static_assert(kTexelsPerInstance == 6 && kInstancesPerRow == 170,
              "the instance shaders below read 6 texels, 170 a row");
// Needs uInstanceBase because gl_InstanceID restarts at 0 for each draw. With base 168 and
// gl_InstanceID 3, i is 171, so its texels are 6 to 11 of row 1. The highp qualifier matters:
// sampler2D defaults to lowp in GLSL ES, too coarse for matrices. texelFetch reads exact texels,
// with no filtering between neighbouring instances.
#define UNDERCUT_INSTANCES                                                       \
    "uniform highp sampler2D uInstances;\n"                                      \
    "uniform int uInstanceBase;\n"                                               \
    "vec4 Instance(int k) {\n"                                                   \
    "    int i = uInstanceBase + gl_InstanceID;\n"                               \
    "    return texelFetch(uInstances, ivec2((i % 170) * 6 + k, i / 170), 0);\n" \
    "}\n"                                                                        \
    "mat4 InstanceModel() { return mat4(Instance(0), Instance(1), Instance(2), Instance(3)); }\n"

// Normals go through the inverse transpose so that they stay perpendicular to the surface under
// uneven scaling, which requires an invertible model matrix. The result is not unit length, hence
// the normalize before the shadow offset here and another in the fragment shader after
// interpolation. The offset moves only the shadow lookup, never the drawn position.
const char* const kWorldVertex = "#version 300 es\n" UNDERCUT_INSTANCES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uShadowBias;  // normal offset (world units), depth bias (shadow depth units)

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vShadow;

void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = aColor * Instance(4);
    vParams = Instance(5);
    // Looking the shadow up a little off the surface keeps it from shadowing itself.
    vShadow = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uShadowBias.x, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Shadow() returns 1 for fully lit, also outside the map. Its depth bias grows from one to three
// times uShadowBias.y as the surface turns away from the sun, and four comparisons half a texel
// off centre soften the edge. The fade reaches full shadow 1/12 of the map in from its border.
// Smoothness 0.5 gives a specular power of 6 + 114 * 0.25 = 34.5; smoothness 0 removes the
// highlight. Emission is added after lighting, so it also shows on unlit surfaces, but before fog,
// which can hide it.
const char* const kWorldFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vShadow;

uniform sampler2D uBaseMap;
uniform sampler2DShadow uShadowMap;
uniform int uLit;            // 0 unlit, 1 lit
uniform int uShadows;        // 1 when the shadow map is valid
uniform vec3 uToLight;       // unit vector towards the sun
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end; end <= start: no fog
uniform vec2 uShadowTexel;   // 1 / shadow map size
uniform vec2 uShadowBias;

out vec4 fragColor;

float Shadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    p.z -= uShadowBias.y * (1.0 + 2.0 * slope);
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2( 0.5, -0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5,  0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2( 0.5,  0.5) * uShadowTexel, p.z));
    // Fade out towards the edge of the shadowed area so its border never shows.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, mix(1.0, s * 0.25, uShadowStrength), fade);
}

void main() {
    vec4 base = texture(uBaseMap, vUv) * vColor;
    vec3 color;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToLight), 0.0);
        float shadow = Shadow(n);
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(uToLight + v);
        float smoothness = vParams.a;
        float power = mix(6.0, 120.0, smoothness * smoothness);
        float spec = pow(max(dot(n, h), 0.0), power) * smoothness * 0.8 * ndl;
        // A little light from behind the viewer's side keeps shapes readable in the shade.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        color = base.rgb * (ambient + uLightColor * ndl * shadow) + uLightColor * spec * shadow + base.rgb * rim * uAmbientSky;
    } else {
        color = base.rgb;
    }
    color += vParams.rgb;
    if (uFog.y > uFog.x) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, base.a);
}
)";

// Reads only the position, yet uses the same InstanceModel() as the world shader. If the two
// transforms differed, shadows would come loose from their objects.
const char* const kShadowVertex = "#version 300 es\n" UNDERCUT_INSTANCES R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (InstanceModel() * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Takes positions already in clip space, so no camera matrix moves the geometry. With w at 1, z of
// 0.9999 lands just inside the far plane: behind nearly all the scene, but not clipped and still
// nearer than a depth buffer cleared to 1.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vNdc;
void main() {
    vNdc = aPosition;
    gl_Position = vec4(aPosition, 0.9999, 1.0);
}
)";

// Rebuilds the view ray by unprojecting the pixel onto the near and far planes; the divisions by w
// must come before the subtraction. Both gradients equal uHorizon at up = 0, so they meet without
// a seam, and the ground colour is complete at up = -0.25. The power of 600 draws a small sun disc
// and the power of 12 a wide glow, both relying on uToLight being a unit vector.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.55));
    vec3 below = mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    vec3 color = up >= 0.0 ? sky : below;
    float sun = max(dot(dir, uToLight), 0.0);
    color += uLightColor * (pow(sun, 600.0) * 1.2 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Maps pixels to clip space: on an 800 pixel wide screen x = 400 becomes 0. The colour is
// multiplied by its alpha here, as the premultiplied blending in UiPass::Flush expects. The mode
// travels as a float attribute and is rounded, and must be flat because integers cannot be
// interpolated.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: a sprite (premultiplied) times the colour; mode 1: a glyph's distance field.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    if (vMode == 1) {
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d) * 0.6, 0.004);
        float a = smoothstep(0.5 - w, 0.5 + w, d);
        fragColor = vColor * a;
    } else {
        fragColor = texture(uSprites, vUv) * vColor;
    }
}
)";

}  // namespace engine::gl::shaders
