#pragma once
// Renderer: draws a scene with OpenGL ES 3.0 / WebGL2 — the world from its cameras (sky, shadowed
// and lit meshes drawn instanced, transparent effects), the developer lines sent to DebugDraw, and the
// user interface on top in one batch. Needs a current GL context from Init to destruction.
//
// One frame: Render(scene, width, height) into the bound framebuffer; the window then swaps. A
// screenshot reads back what the last Render drew (call it before the swap).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/gl/Gl.h"
#include "engine/core/Math.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
class Scene;
class Camera;
class RenderWorld;
class SpriteAtlas;
class GlyphAtlas;
}  // namespace engine

namespace engine::gl {

struct RendererOptions {
    bool shadows = true;
    int shadowMapSize = 2048;
    // Shadows are cast within this distance of the camera (world units).
    float shadowDistance = 90.0f;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;       // mesh instances drawn in the world passes
    int uiVertices = 0;
    int particles = 0;       // live particles of every system
    double cpuMilliseconds = 0.0;      // time spent in Render, the GL driver's share included
    double prepareMilliseconds = 0.0;  // the renderer's own share: culling, batching, effects, interface
    double interfaceMilliseconds = 0.0;  // of which the interface's
    double effectsMilliseconds = 0.0;    // of which the particles' and trails'
};

class UiPass;
class Effects;

class Renderer : public DebugDraw {
public:
    explicit Renderer(RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs and makes the fixed resources. False (with the reason in the log) when
    // the context cannot run them.
    bool Init();
    bool Ready() const { return ready_; }

    // Draws `scene` into the current framebuffer of `width` x `height` pixels. With no camera in the
    // scene the frame shows the sky and the interface.
    void Render(Scene& scene, int width, int height);

    // Draws into an image of its own of `width` x `height` pixels (4x multisampled) instead of the
    // window: for screenshots without a window or at another size. 0 x 0 goes back to the window.
    void SetOffscreenSize(int width, int height);

    // Reads the pixels of the last frame (RGBA, rows from the top). Empty before the first frame.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    // Writes them as a PNG. False (and a log line) when the file cannot be written.
    bool SaveScreenshot(const std::string& path) const;

    const FrameStats& Stats() const { return stats_; }
    RendererOptions& Options() { return options_; }

    // DebugDraw: lines of this frame, drawn over the world at the end of Render.
    void Line(const Vec3& a, const Vec3& b, const Color& color) override;

private:
    friend class UiPass;
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, count
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];
    };
    struct Batch {
        GpuMesh* mesh;
        uint32_t first, count;  // index range
        GLuint texture;
        ShaderKind shader;
        bool doubleSided;
        bool castShadows;
        float sortKey;  // transparent: distance from the camera
        int queue;
        size_t firstInstance, instanceCount;
    };

    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void DrawCamera(RenderWorld& world, Camera& camera, int width, int height);
    void BuildBatches(RenderWorld& world, Camera& camera, const Mat4& viewProj, const Vec3& eye);
    void DrawShadowMap(const Mat4& lightViewProj);
    void DrawBatches(bool transparent, const Mat4& viewProj, const Mat4& lightViewProj, RenderWorld& world,
                     Camera& camera, bool shadowsOn);
    // Writes the frame's instances into the instance texture and binds it to texture unit 2.
    void UploadInstances();
    void DrawSky(RenderWorld& world, const Mat4& viewProj, const Vec3& toLight, const Vec3& lightColor);
    void DrawDebugLines(const Mat4& viewProj, int width, int height);
    Mat4 FitShadow(Camera& camera, const Vec3& toLight) const;
    float ShadowDepthRange() const;
    void ReleaseUnused();
    void BindTarget() const;
    void DeleteOffscreen();

    RendererOptions options_;
    bool ready_ = false;
    uint64_t frame_ = 0;
    FrameStats stats_;

    GLuint worldProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    double effectsTime_ = -1.0;  // the scene's game time the particles were last moved to
    // The frame's instances, kInstancesPerRow to a row of RGBA float texels (see Shaders.h).
    GLuint instanceTex_ = 0;
    int instanceRows_ = 0;
    GLint worldInstances_ = -1, worldInstanceBase_ = -1, shadowInstances_ = -1, shadowInstanceBase_ = -1,
          shadowLightViewProj_ = -1;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint whiteTex_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    std::vector<DebugLineBuffer::Segment> debugLines_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<Effects> effects_;
    int lastWidth_ = 0, lastHeight_ = 0;
    // The offscreen target: multisampled colour and depth, resolved into a plain colour buffer.
    GLuint offFbo_ = 0, offColor_ = 0, offDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int offWidth_ = 0, offHeight_ = 0;

    // Uniform locations of the world program.
    struct {
        GLint viewProj, lightViewProj, baseMap, shadowMap, lit, shadows, toLight, lightColor, shadowStrength,
            ambientSky, ambientEquator, ambientGround, cameraPos, fogColor, fog, shadowTexel, shadowBias;
    } wu_{};
};

}  // namespace engine::gl
