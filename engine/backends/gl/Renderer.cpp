/*
 * Draws a scene through OpenGL ES: for every camera it culls and sorts the renderers and effects
 * into instanced batches, fills a shadow map, then draws sky, opaque and see-through surfaces, and
 * lays debug lines and the interface on top. Init must succeed before Render does anything. Meshes
 * and textures are uploaded when first needed, cached by id, refreshed when their version changes
 * and released after long disuse. Instance data travels in a float texture on unit 2, which both
 * the shadow and the view pass read by index. The picture goes to the window, or to a multisampled
 * offscreen image when a size for one is set.
 */
#include "engine/backends/gl/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/backends/gl/Effects.h"
#include "engine/backends/gl/Shaders.h"
#include "engine/backends/gl/UiPass.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine::gl {

namespace {

// The layout Upload packs by hand; the attribute offsets 0, 12, 24 and 32 there must agree with
// it.
constexpr GLsizei kVertexStride = 36;  // position 12, normal 12, uv 8, colour 4
// How far beyond the shadowed area, towards the sun, casters are still caught (tall things).
constexpr float kShadowCasterReach = 30.0f;

// For a point p, dot(n, p) + d is the signed distance to the plane in world units, positive inside
// the frustum.
struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection's frustum, normals inwards.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
    // Transposed so that t[i] is row i of the matrix. A point is inside when -w <= x <= w, and
    // likewise for y and z, and each of these six conditions is a sum or difference of the last
    // row and another. Using -w for the near side matches GL's depth range of -1 to 1.
    Mat4 t = glm::transpose(m);
    Vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns the plane value into a true distance, which
        // SphereVisible needs to compare it with a radius.
        float l = glm::length(Vec3(rows[i]));
        out[i] = Plane{Vec3(rows[i]) / l, rows[i].w / l};
    }
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is out,
// a radius of 4 stays. Near the frustum's corners a sphere that is just outside can still pass,
// which costs a draw but loses nothing.
bool SphereVisible(const Plane planes[6], const Vec3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

Vec3 ToVec3(const Color& c) { return Vec3(c.x, c.y, c.z); }

}  // namespace

// Makes no GL calls; the GL objects wait for Init, so a context need not exist yet.
Renderer::Renderer(RendererOptions options) : options_(options) {}

// Needs the GL context still current if Init succeeded. The debug line target is cleared first so
// that it does not point to a dead renderer.
Renderer::~Renderer() {
    if (DebugDraw::Target() == this) DebugDraw::SetTarget(nullptr);
    if (!ready_) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    ui_.reset();
    glDeleteProgram(worldProgram_);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteTextures(1, &instanceTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &whiteTex_);
    DeleteOffscreen();
}

// The names go back to 0 so that BindTarget falls back to the window and a second call deletes
// nothing.
void Renderer::DeleteOffscreen() {
    if (offFbo_) glDeleteFramebuffers(1, &offFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (offColor_) glDeleteRenderbuffers(1, &offColor_);
    if (offDepth_) glDeleteRenderbuffers(1, &offDepth_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    offFbo_ = offColor_ = offDepth_ = resolveFbo_ = resolveColor_ = 0;
    offWidth_ = offHeight_ = 0;
}

// Switches between drawing to the window (a width or height of zero or less) and to an image of
// the given size. It takes effect only after Init: an earlier call is not remembered.
void Renderer::SetOffscreenSize(int width, int height) {
    if (width == offWidth_ && height == offHeight_) return;
    DeleteOffscreen();
    if (width <= 0 || height <= 0 || !ready_) return;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Four samples per pixel, or fewer where the hardware allows less.
    GLsizei samples = std::min<GLint>(4, maxSamples);
    glGenRenderbuffers(1, &offColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, offColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &offDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, offDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &offFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, offFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Multisampled pixels cannot be read back directly, so ReadPixels first resolves them into
    // this buffer, which has one sample per pixel and must have the same size.
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // On failure the sizes stay 0: drawing goes to the window, and the next call with this size
    // tries again.
    if (!ok) {
        Log::Error("Renderer: cannot make an offscreen image of " + std::to_string(width) + "x" + std::to_string(height));
        DeleteOffscreen();
        return;
    }
    offWidth_ = width;
    offHeight_ = height;
}

// Framebuffer 0 is the window, and offFbo_ is 0 whenever there is no offscreen image.
void Renderer::BindTarget() const { glBindFramebuffer(GL_FRAMEBUFFER, offFbo_); }

// Makes the programs, fixed textures, shadow map, effects and interface pass. After a false return
// ready_ stays false and Render draws nothing; calling again after success does nothing.
bool Renderer::Init() {
    if (ready_) return true;
    worldProgram_ = BuildProgram("world", shaders::kWorldVertex, shaders::kWorldFragment);
    shadowProgram_ = BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    skyProgram_ = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!worldProgram_ || !shadowProgram_ || !skyProgram_) return false;

    // A uniform the shader compiler removed gives location -1, and GL ignores values set there, so
    // no lookup needs a check.
    auto loc = [this](const char* n) { return glGetUniformLocation(worldProgram_, n); };
    wu_.viewProj = loc("uViewProj");
    wu_.lightViewProj = loc("uLightViewProj");
    wu_.baseMap = loc("uBaseMap");
    wu_.shadowMap = loc("uShadowMap");
    wu_.lit = loc("uLit");
    wu_.shadows = loc("uShadows");
    wu_.toLight = loc("uToLight");
    wu_.lightColor = loc("uLightColor");
    wu_.shadowStrength = loc("uShadowStrength");
    wu_.ambientSky = loc("uAmbientSky");
    wu_.ambientEquator = loc("uAmbientEquator");
    wu_.ambientGround = loc("uAmbientGround");
    wu_.cameraPos = loc("uCameraPos");
    wu_.fogColor = loc("uFogColor");
    wu_.fog = loc("uFog");
    wu_.shadowTexel = loc("uShadowTexel");
    wu_.shadowBias = loc("uShadowBias");
    worldInstances_ = loc("uInstances");
    worldInstanceBase_ = loc("uInstanceBase");
    shadowInstances_ = glGetUniformLocation(shadowProgram_, "uInstances");
    shadowInstanceBase_ = glGetUniformLocation(shadowProgram_, "uInstanceBase");
    shadowLightViewProj_ = glGetUniformLocation(shadowProgram_, "uLightViewProj");

    // Full-screen quad for the sky.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindVertexArray(0);

    glGenTextures(1, &instanceTex_);
    glBindTexture(GL_TEXTURE_2D, instanceTex_);
    // Float texels hold raw instance data, so they must be read exactly, without blending
    // neighbours. Filters without mipmaps are also needed because the texture has a single level;
    // UploadInstances gives it its storage.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // One white pixel, which TextureFor hands out for a material without a base map.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (options_.shadows) {
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The sampler returns the outcome of comparing depths instead of the depth itself, and the
        // linear filter can then blend the outcomes of neighbouring texels into a softer shadow
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // The framebuffer has depth only, so both its colour output and its read source are
        // switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: shadow map framebuffer incomplete; drawing without shadows");
            // A missing shadow map is no reason to fail: with this option off, DrawCamera skips
            // the shadow pass.
            options_.shadows = false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    effects_ = std::make_unique<Effects>();
    ui_ = std::make_unique<UiPass>();
    if (!ui_->Init()) return false;
    if (!CheckError("Renderer::Init")) Log::Warning("Renderer: GL reported an error while starting");
    ready_ = true;
    return true;
}

// Only queued; Render projects the lines once the cameras are drawn and then clears the queue.
void Renderer::Line(const Vec3& a, const Vec3& b, const Color& color) { debugLines_.push_back({a, b, color}); }

// Returns the GPU copy of a mesh, creating it or refreshing it when the version differs. Calling
// it also stamps the copy as used in this frame, which keeps ReleaseUnused away.
Renderer::GpuMesh* Renderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.Id()];
    g.lastUsed = frame_;
    if (g.version == mesh.Version() && g.vao) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, reinterpret_cast<void*>(32));
        // The index buffer binding is part of the vertex array's state, so it is made while the
        // array is bound. The vertex buffer is captured by the attribute pointers above instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBindVertexArray(0);
    }
    // Vertices are repacked, since the colour goes over as four bytes rather than floats; GL
    // scales them back to 0..1.
    std::vector<uint8_t> vbytes(mesh.vertices.size() * kVertexStride);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        uint8_t* d = vbytes.data() + i * kVertexStride;
        std::memcpy(d, &v.position, 12);
        std::memcpy(d + 12, &v.normal, 12);
        std::memcpy(d + 24, &v.uv, 8);
        uint32_t c = PackRgba(v.color);
        std::memcpy(d + 32, &c, 4);
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.IndexCount());
    g.submeshes.clear();
    for (auto& s : mesh.submeshes) {
        // Submeshes share one index buffer, one after the other, each remembered as first index
        // and count: sizes 6 and 3 become (0, 6) and (6, 3).
        g.submeshes.emplace_back(uint32_t(indices.size()), uint32_t(s.size()));
        indices.insert(indices.end(), s.begin(), s.end());
    }
    GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Must come before the index upload: the element buffer target belongs to whichever vertex
    // array is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Capacities are in bytes. A dynamic mesh keeps its storage while the data fits: after 16
    // vertices (576 bytes), 8 vertices (288) only overwrite the front. A static mesh gets new
    // storage of the exact size on each change.
    if (vbytes.size() > g.vertexCapacity || !mesh.dynamic) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbytes.size()), vbytes.data(), usage);
        g.vertexCapacity = vbytes.size();
    } else if (!vbytes.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes.size()), vbytes.data());
    }
    size_t ibytes = indices.size() * 4;
    if (ibytes > g.indexCapacity || !mesh.dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ibytes), indices.data(), usage);
        g.indexCapacity = ibytes;
    } else if (ibytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());
    }
    glBindVertexArray(0);
    g.version = mesh.Version();
    return &g;
}

// Returns the GL name for a texture, uploading it when new or changed. An upload binds it on the
// active unit, so unit 0 should be active, or the shadow or instance texture would be displaced.
GLuint Renderer::TextureFor(const Texture* t) {
    if (!t) return whiteTex_;
    GpuTexture& g = textures_[t->Id()];
    g.lastUsed = frame_;
    if (g.id && g.version == t->Version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are packed without padding. GL's default of 4 would misread a one-byte format whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool r8 = t->Format() == TextureFormat::R8;
    // With the size unchanged the existing storage is overwritten instead of being allocated
    // again.
    if (g.width == t->Width() && g.height == t->Height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->Width(), t->Height(), r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        t->Pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t->Width(), t->Height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t->Pixels().data());
    g.width = t->Width();
    g.height = t->Height();
    bool mips = t->filter == TextureFilter::Mipmapped;
    // The smaller levels are made from the picture just uploaded, so they have to be remade with
    // every change.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint minF = t->filter == TextureFilter::Nearest ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint magF = t->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->Version();
    return g.id;
}

// Draws one frame: effects first, then the cameras by rising depth, then debug lines and the
// interface. The last size is kept for ReadPixels.
void Renderer::Render(Scene& scene, int width, int height) {
    auto start = std::chrono::steady_clock::now();
    stats_ = FrameStats{};
    ++frame_;
    lastWidth_ = width;
    lastHeight_ = height;
    if (!ready_ || width <= 0 || height <= 0) return;

    RenderWorld& world = scene.System<RenderWorld>();
    std::vector<Camera*> cameras = world.Cameras();
    // Stable, so cameras of equal depth keep the order in which the world lists them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // An offscreen image has its own size, which replaces the one passed in.
    if (offFbo_) {
        width = offWidth_;
        height = offHeight_;
        lastWidth_ = width;
        lastHeight_ = height;
    }
    BindTarget();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask and the scissor, so both are reset before clearing.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (cameras.empty()) {
        const Color& c = world.environment.skyHorizon;
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!cameras.empty()) {
        // Particles face the main camera: the tagged one, else the one drawn last.
        Camera* main = cameras.back();
        // With several tagged cameras the last in depth order wins.
        for (Camera* c : cameras)
            if (c->gameObject().CompareTag("MainCamera")) main = c;
        const Transform& t = main->transform();
        auto t0 = std::chrono::steady_clock::now();
        // The game time since the last picture: a frame may have run several of the game's steps, or
        // none (particles move on with the game, at any frame rate, and stand still while it does).
        const double now = scene.clock().time;
        // A negative effectsTime_ means there was no picture yet, so nothing moves. Otherwise two
        // game steps of 1/60 s since the last picture give about 0.033 s, and none give 0.
        const float dt = effectsTime_ < 0.0 ? 0.0f : float(std::clamp(now - effectsTime_, 0.0, 0.25));
        effectsTime_ = now;
        // Has to run before DrawCamera, which takes the effect meshes from Drawables. It runs once
        // a frame, so with several cameras all of them see billboards turned to the main one.
        effects_->Update(world, dt, t.Right(), t.Up());
        stats_.effectsMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Preparation time includes the effects and, further down, the interface; DrawCamera adds
        // the batching of each camera. The separate figures are therefore parts of it, not extra.
        stats_.prepareMilliseconds += stats_.effectsMilliseconds;
        stats_.particles = int(effects_->ParticleCount());
    }
    Mat4 firstViewProj(1.0f);
    for (size_t i = 0; i < cameras.size(); ++i) {
        DrawCamera(world, *cameras[i], width, height);
        if (i == 0) firstViewProj = cameras[i]->ViewProjection();
    }

    ui_->Begin(width, height);
    // Lines are seen through the main camera, or through the first one drawn if there is none.
    // Without cameras they are dropped undrawn.
    if (!debugLines_.empty() && !cameras.empty()) DrawDebugLines(Camera::Main() ? Camera::Main()->ViewProjection() : firstViewProj, width, height);
    debugLines_.clear();
    {
        auto t0 = std::chrono::steady_clock::now();
        ui_->AddInterface(scene);
        stats_.interfaceMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        stats_.prepareMilliseconds += stats_.interfaceMilliseconds;
    }
    ui_->Flush(*this, stats_);

    if (frame_ % 300 == 0) ReleaseUnused();
    stats_.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draws one camera into its part of the target. The order matters: batches, instance upload,
// shadow map, clear, opaque, then see-through.
void Renderer::DrawCamera(RenderWorld& world, Camera& camera, int width, int height) {
    int vx = int(camera.viewport.x * float(width)), vy = int(camera.viewport.y * float(height));
    // The viewport is given in fractions of the target: 0.5 of 1280 pixels is 640. At least one
    // pixel is kept, so the aspect ratio never divides by zero.
    int vw = std::max(1, int(camera.viewport.z * float(width))), vh = std::max(1, int(camera.viewport.w * float(height)));
    float aspect = float(vw) / float(vh);
    Mat4 view = camera.ViewMatrix();
    Mat4 viewProj = camera.ProjectionMatrix(aspect) * view;
    Vec3 eye = camera.transform().Position();

    Light* sun = nullptr;
    // The first enabled light is the sun and the others are ignored. DrawBatches makes the same
    // choice again, and the two must agree or shading and shadows would come from different
    // lights.
    for (Light* l : world.Lights())
        if (l->IsActiveAndEnabled()) {
            sun = l;
            break;
        }
    // Direction is the way the light travels, hence the minus. Without a sun the direction is
    // arbitrary but valid, and the colour is black.
    Vec3 toLight = sun ? -sun->Direction() : glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
    Vec3 lightColor = sun ? ToVec3(sun->color) * sun->intensity : Vec3(0.0f);

    {
        auto t0 = std::chrono::steady_clock::now();
        BuildBatches(world, camera, viewProj, eye);
        stats_.prepareMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Both passes index into this texture, so it must be filled after BuildBatches and before
    // either of them draws.
    UploadInstances();

    bool shadowsOn = options_.shadows && sun && sun->shadows && shadowFbo_;
    Mat4 lightViewProj(1.0f);
    if (shadowsOn) {
        lightViewProj = FitShadow(camera, toLight);
        DrawShadowMap(lightViewProj);
    }

    // The shadow pass left its own framebuffer and viewport bound.
    BindTarget();
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // The viewport does not limit glClear; the scissor does, so clearing leaves the other cameras'
    // parts alone.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            // Colour needs no clearing because the sky covers the whole viewport.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(world, camera.ProjectionMatrix(aspect) * view, toLight, lightColor);
            break;
        case CameraClear::SolidColor:
            glClearColor(bg.x, bg.y, bg.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }


    // Opaque surfaces go first, so that their depth hides the see-through ones behind them.
    DrawBatches(false, viewProj, lightViewProj, world, camera, shadowsOn);
    DrawBatches(true, viewProj, lightViewProj, world, camera, shadowsOn);
    glDisable(GL_SCISSOR_TEST);
}

// Collects one entry per visible or shadow-casting submesh, sorts the entries and merges
// neighbours that can share a draw call. Fills batches_ and instances_, replacing those of the
// previous camera; a batch refers to its instances by index.
void Renderer::BuildBatches(RenderWorld& world, Camera& camera, const Mat4& viewProj, const Vec3& eye) {
    instances_.clear();
    batches_.clear();
    Plane planes[6];
    FrustumPlanes(viewProj, planes);
    // The same sphere as in FitShadow, and the two must stay equal. With a shadowDistance of 100
    // the centre lies 45 ahead and the radius is 60, so it reaches from 15 behind the eye to 105
    // in front.
    Vec3 shadowCenter = eye + camera.transform().Forward() * (options_.shadowDistance * 0.45f);
    float shadowRadius = options_.shadowDistance * 0.6f;

    struct Entry {
        GpuMesh* mesh;
        uint32_t submesh;
        GLuint texture;
        ShaderKind shader;
        bool doubleSided, visible, caster;
        int queue;
        float dist;
        Instance inst;
    };
    // Kept between calls to reuse its memory. Pointers into it are taken only after the last entry
    // has been added, because growth would move the entries.
    static thread_local std::vector<Entry> entries;
    entries.clear();
    for (MeshRenderer* r : world.Renderers()) {
        const MeshPtr& mesh = r->GetMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        // Each bit of the mask stands for one layer; the & 31 keeps the shift within the 32 bits.
        if (!(camera.cullingMask & (1u << (unsigned(r->gameObject().Layer()) & 31u)))) continue;
        Mat4 model = r->transform().LocalToWorldMatrix();
        Bounds b = mesh->GetBounds().Transformed(model);
        Vec3 c = b.Center();
        // Half the diagonal of the world-space box, so the sphere encloses the box at any
        // orientation.
        float radius = glm::length(b.Size()) * 0.5f;
        bool visible = SphereVisible(planes, c, radius);
        // An object outside the view can still throw a shadow into it, so casters are tested
        // against the shadow sphere instead of the frustum.
        bool caster = r->castShadows && glm::length(c - shadowCenter) < shadowRadius + radius;
        if (!visible && !caster) continue;
        GpuMesh* g = Upload(*mesh);
        const auto& mats = r->SharedMaterials();
        for (uint32_t s = 0; s < uint32_t(g->submeshes.size()); ++s) {
            if (g->submeshes[s].second == 0) continue;
            // With fewer materials than submeshes the last one serves the rest: given three
            // submeshes and two materials, the third uses the second material. Without any
            // material the submesh is not drawn.
            const Material* m = s < mats.size() ? mats[s].get() : (mats.empty() ? nullptr : mats.back().get());
            if (!m) continue;
            Entry e;
            e.mesh = g;
            e.submesh = s;
            e.texture = TextureFor(m->BaseMap().get());
            e.shader = m->shader;
            e.doubleSided = m->doubleSided;
            e.visible = visible;
            e.caster = caster && !m->IsTransparent();
            e.queue = m->renderQueue;
            e.dist = glm::length(c - eye);
            std::memcpy(e.inst.model, glm::value_ptr(model), sizeof e.inst.model);
            e.inst.color[0] = m->color.x;
            e.inst.color[1] = m->color.y;
            e.inst.color[2] = m->color.z;
            e.inst.color[3] = m->color.w;
            e.inst.params[0] = m->emission.x;
            e.inst.params[1] = m->emission.y;
            e.inst.params[2] = m->emission.z;
            e.inst.params[3] = m->smoothness;
            entries.push_back(e);
        }
    }
    // Particles and trails: see-through, cast nothing.
    for (const EffectDrawable& d : effects_->Drawables()) {
        const Bounds& b = d.mesh->GetBounds();
        if (!SphereVisible(planes, b.Center(), glm::length(b.Size()) * 0.5f)) continue;
        GpuMesh* g = Upload(*d.mesh);
        const Material* m = d.material;
        Entry e;
        e.mesh = g;
        e.submesh = 0;
        e.texture = TextureFor(m->BaseMap().get());
        e.shader = m->shader;
        e.doubleSided = m->doubleSided;
        e.visible = true;
        e.caster = false;
        e.queue = m->renderQueue;
        e.dist = glm::length(b.Center() - eye);
        // Effect vertices are already in world space.
        Mat4 identity(1.0f);
        std::memcpy(e.inst.model, glm::value_ptr(identity), sizeof e.inst.model);
        const Color& c = m->color;
        e.inst.color[0] = c.x;
        e.inst.color[1] = c.y;
        e.inst.color[2] = c.z;
        e.inst.color[3] = c.w;
        e.inst.params[0] = m->emission.x;
        e.inst.params[1] = m->emission.y;
        e.inst.params[2] = m->emission.z;
        e.inst.params[3] = m->smoothness;
        entries.push_back(e);
    }
    // Must compare the same fields as keyLess: after sorting, entries with equal keys then lie
    // next to each other and merge into one batch.
    auto sameKey = [](const Entry& a, const Entry& b) {
        return a.mesh == b.mesh && a.submesh == b.submesh && a.texture == b.texture && a.shader == b.shader &&
               a.doubleSided == b.doubleSided;
    };
    auto keyLess = [](const Entry& a, const Entry& b) {
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.doubleSided < b.doubleSided;
    };
    std::vector<Entry*> opaque, transparent;
    for (auto& e : entries) {
        bool t = e.shader == ShaderKind::Transparent || e.shader == ShaderKind::Additive || e.shader == ShaderKind::Fade;
        (t ? transparent : opaque).push_back(&e);
    }
    std::sort(opaque.begin(), opaque.end(), [&](Entry* a, Entry* b) { return keyLess(*a, *b); });
    // Blending depends on order, so queue and distance decide here, not the key. Only neighbours
    // that happen to share a key are merged: the sequence A, B, A stays three batches.
    std::stable_sort(transparent.begin(), transparent.end(), [](Entry* a, Entry* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return a->dist > b->dist;
    });
    // Batches: consecutive entries of one key; the shadow pass and the view pass each get their own
    // instance ranges (the shadow pass marks its batches with sortKey -1).
    auto emit = [&](const std::vector<Entry*>& list, bool forShadow, bool transparentPass) {
        size_t i = 0;
        while (i < list.size()) {
            size_t j = i;
            // Where this batch's instances start; the shaders add the instance number to it.
            size_t first = instances_.size();
            while (j < list.size() && sameKey(*list[i], *list[j])) {
                // Entries that only cast shadows are left out of the view's range, and a batch
                // left with no instances is not added at all.
                if (forShadow ? list[j]->caster : list[j]->visible) instances_.push_back(list[j]->inst);
                ++j;
            }
            size_t n = instances_.size() - first;
            if (n) {
                const Entry& e = *list[i];
                Batch b{e.mesh, e.mesh->submeshes[e.submesh].first, e.mesh->submeshes[e.submesh].second, e.texture,
                        e.shader, e.doubleSided, forShadow, forShadow ? -1.0f : (transparentPass ? 1.0f : 0.0f),
                        e.queue, first, n};
                batches_.push_back(b);
            }
            i = j;
        }
    };
    emit(opaque, false, false);
    emit(transparent, false, true);
    // Depth only: what the surface looks like does not matter, so one call per mesh.
    std::vector<Entry*> casters;
    for (Entry* e : opaque)
        if (e->caster) casters.push_back(e);
    // Sorted by mesh and submesh alone, so objects that differ in texture or shader still share
    // one shadow draw.
    std::sort(casters.begin(), casters.end(), [](Entry* a, Entry* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a->submesh < b->submesh;
    });
    size_t i = 0;
    while (i < casters.size()) {
        size_t j = i, first = instances_.size();
        while (j < casters.size() && casters[j]->mesh == casters[i]->mesh && casters[j]->submesh == casters[i]->submesh)
            instances_.push_back(casters[j++]->inst);
        const Entry& e = *casters[i];
        batches_.push_back(Batch{e.mesh, e.mesh->submeshes[e.submesh].first, e.mesh->submeshes[e.submesh].second,
                                 e.texture, e.shader, e.doubleSided, true, -1.0f, e.queue, first, j - i});
        i = j;
    }
}

// Copies the instances into a float texture, whose rows each hold kInstancesPerRow of them, and
// leaves it bound on unit 2 for both passes.
void Renderer::UploadInstances() {
    static_assert(sizeof(Instance) == shaders::kTexelsPerInstance * 4 * sizeof(float),
                  "an instance is six texels");
    // Rounds up: one instance more than a full row takes two rows.
    const int rows = int((instances_.size() + shaders::kInstancesPerRow - 1) / shaders::kInstancesPerRow);
    // The upload below reads whole rows, so the vector must be as long as that. No batch refers to
    // the padding.
    instances_.resize(size_t(rows) * shaders::kInstancesPerRow);  // whole rows (the rest unused)
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, instanceTex_);
    const int width = shaders::kInstancesPerRow * shaders::kTexelsPerInstance;
    // Grows to at least double, so a slowly rising count does not reallocate the texture each
    // frame; it does not shrink.
    if (rows > instanceRows_) {
        instanceRows_ = std::max(rows, instanceRows_ * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, instanceRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    if (rows) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, instances_.data());
    // TextureFor and DrawBatches bind base maps on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// Twice the sum of the shadow radius (0.6 of the distance) and the caster reach: for a distance of
// 100 that is 120 + 60 = 180. FitShadow puts the eye 90 from the centre, so the centre lies at
// half depth.
float Renderer::ShadowDepthRange() const { return options_.shadowDistance * 1.2f + 2.0f * kShadowCasterReach; }

// Builds the light's orthographic view-projection round a sphere ahead of the camera. Its size
// does not depend on where the camera looks, so a texel covers the same area of the world at every
// turn.
Mat4 Renderer::FitShadow(Camera& camera, const Vec3& toLight) const {
    Vec3 eye = camera.transform().Position();
    Vec3 center = eye + camera.transform().Forward() * (options_.shadowDistance * 0.45f);
    float r = options_.shadowDistance * 0.6f;
    // With the light almost straight overhead, Y would be nearly parallel to the view direction
    // and leave the view matrix undefined.
    Vec3 up = std::abs(toLight.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(center + toLight * (r + kShadowCasterReach), center, up);
    // Whole texels only, so shadows stand still while the camera moves.
    float texel = 2.0f * r / float(options_.shadowMapSize);
    // Finds where the world origin falls in light space and shifts the view to put it on a texel
    // boundary. With a texel of 0.05 and o.x = 0.12, the floor gives 2 texels or 0.10, so the
    // shift is -0.02.
    Vec4 o = view * Vec4(0, 0, 0, 1);
    Vec2 snap = Vec2(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y);
    view = glm::translate(Mat4(1.0f), Vec3(snap, 0.0f)) * view;
    Mat4 proj = glm::orthoLH_NO(-r, r, -r, r, 0.0f, ShadowDepthRange());
    return proj * view;
}

// Draws the shadow batches into the depth texture, seen from the light.
void Renderer::DrawShadowMap(const Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Pushes the stored depth slightly away from the light, so surfaces do not shadow themselves
    // in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    // Casters were merged without regard to doubleSided, so both faces are drawn for all of them.
    glDisable(GL_CULL_FACE);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1i(shadowInstances_, 2);
    GLuint vao = 0;
    for (const Batch& b : batches_) {
        if (b.sortKey >= 0.0f) continue;
        if (b.mesh->vao != vao) glBindVertexArray(vao = b.mesh->vao);
        // GL ES 3.0 has no draw call with a first instance, so the start of the range goes in as a
        // uniform.
        glUniform1i(shadowInstanceBase_, GLint(b.firstInstance));
        // The offset into the index buffer is in bytes, four to an index.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(b.first) * 4), GLsizei(b.instanceCount));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws either the opaque or the see-through batches of one camera. It sets every uniform and the
// state it depends on itself, and switches the main state back off at the end.
void Renderer::DrawBatches(bool transparent, const Mat4& viewProj, const Mat4& lightViewProj, RenderWorld& world,
                           Camera& camera, bool shadowsOn) {
    const Environment& env = world.environment;
    glUseProgram(worldProgram_);
    glUniformMatrix4fv(wu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(wu_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    Light* sun = nullptr;
    for (Light* l : world.Lights())
        if (l->IsActiveAndEnabled()) {
            sun = l;
            break;
        }
    Vec3 toLight = sun ? -sun->Direction() : glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
    Vec3 lightColor = sun ? ToVec3(sun->color) * sun->intensity : Vec3(0.0f);
    glUniform3fv(wu_.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(wu_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform1f(wu_.shadowStrength, sun ? sun->shadowStrength : 0.0f);
    Vec3 sky = ToVec3(env.ambientSky) * env.ambientIntensity, eq = ToVec3(env.ambientEquator) * env.ambientIntensity,
         gr = ToVec3(env.ambientGround) * env.ambientIntensity;
    glUniform3fv(wu_.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(wu_.ambientEquator, 1, glm::value_ptr(eq));
    glUniform3fv(wu_.ambientGround, 1, glm::value_ptr(gr));
    Vec3 eye = camera.transform().Position();
    glUniform3fv(wu_.cameraPos, 1, glm::value_ptr(eye));
    Vec3 fogColor = ToVec3(env.fogColor);
    glUniform3fv(wu_.fogColor, 1, glm::value_ptr(fogColor));
    glUniform2f(wu_.fog, env.fogStart, env.fogEnd);
    glUniform1i(wu_.baseMap, 0);
    glUniform1i(wu_.shadowMap, 1);
    glUniform1i(worldInstances_, 2);
    glUniform1i(wu_.shadows, shadowsOn ? 1 : 0);
    glUniform2f(wu_.shadowTexel, 1.0f / float(options_.shadowMapSize), 1.0f / float(options_.shadowMapSize));
    {
        // One and a half texels off the surface; a couple of centimetres of depth.
        float r = options_.shadowDistance * 0.6f;
        // For a shadowDistance of 100 and a 2048 map a texel is 120 / 2048, about 0.059, so the
        // offset is about 0.088. The second value turns 0.03 world units into a share of the
        // light's depth range: 0.03 / 180, about 0.00017.
        float texel = 2.0f * r / float(options_.shadowMapSize);
        glUniform2f(wu_.shadowBias, texel * 1.5f, 0.03f / ShadowDepthRange());
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen; the usual GL setting would cull the visible side.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (transparent) {
        glEnable(GL_BLEND);
        // See-through surfaces are still tested against depth but do not write it, so one does not
        // cut out another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // The values from here on remember the GL state to skip repeated changes. Each starts at
    // something no batch in this pass can have, so the first batch sets it; for the blend mode
    // that is Lit, which does not occur among see-through batches.
    int lastLit = -1;
    int lastDoubleSided = -1;
    GLuint lastTex = 0;
    GLuint vao = 0;
    ShaderKind lastBlend = ShaderKind::Lit;
    for (const Batch& b : batches_) {
        if (b.sortKey < 0.0f) continue;
        if ((b.sortKey > 0.0f) != transparent) continue;
        // Additive and Fade, used for particles and trails, take no light.
        int lit = (b.shader == ShaderKind::Lit || b.shader == ShaderKind::Transparent) ? 1 : 0;
        if (lit != lastLit) {
            glUniform1i(wu_.lit, lit);
            lastLit = lit;
        }
        if (b.texture != lastTex) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            lastTex = b.texture;
        }
        if (transparent && b.shader != lastBlend) {
            // Additive adds its colour, scaled by alpha, to what is there and leaves the target's
            // alpha alone; the other kinds cover what is behind them in proportion to their alpha.
            if (b.shader == ShaderKind::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            lastBlend = b.shader;
        }
        if (int(b.doubleSided) != lastDoubleSided) {
            if (b.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            lastDoubleSided = int(b.doubleSided);
        }
        if (b.mesh->vao != vao) glBindVertexArray(vao = b.mesh->vao);
        glUniform1i(worldInstanceBase_, GLint(b.firstInstance));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(b.first) * 4), GLsizei(b.instanceCount));
        ++stats_.drawCalls;
        stats_.instances += int(b.instanceCount);
        // Three indices make a triangle: 36 indices drawn for 10 instances count as 120. Shadow
        // draws are counted as calls only.
        stats_.triangles += int(b.count / 3 * b.instanceCount);
    }
    glBindVertexArray(0);
    // The depth mask must be on again, or a later glClear would leave the depth buffer as it is.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

// Fills the camera's viewport with the sky before anything else is drawn, without testing or
// writing depth, so that all geometry lands in front of it.
void Renderer::DrawSky(RenderWorld& world, const Mat4& viewProj, const Vec3& toLight, const Vec3& lightColor) {
    const Environment& env = world.environment;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    // The inverse takes points on the screen back into the world, which gives a direction for each
    // pixel.
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    Vec3 top = ToVec3(env.skyTop), hor = ToVec3(env.skyHorizon), gnd = ToVec3(env.ambientGround) * 0.8f;
    glUniform3fv(glGetUniformLocation(skyProgram_, "uTop"), 1, glm::value_ptr(top));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizon"), 1, glm::value_ptr(hor));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uGround"), 1, glm::value_ptr(gnd));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::DrawDebugLines(const Mat4& viewProj, int width, int height) {
    // Lines go to the interface batch as thin screen-space quads: wide lines are not portable in GL ES.
    const float thickness = std::max(1.5f, float(height) / 500.0f);
    // The thickness grows with the picture: 1.5 pixels up to a height of 750, about 2.2 at 1080.
    for (const auto& s : debugLines_) {
        Vec4 a = viewProj * Vec4(s.a, 1.0f), b = viewProj * Vec4(s.b, 1.0f);
        const float nearW = 0.01f;
        // Points with w at or below zero lie behind the camera and would be mirrored by the
        // division. A line with both ends there is skipped; one with a single end there is cut at
        // nearW.
        if (a.w < nearW && b.w < nearW) continue;
        // With a.w = -1 and b.w = 1 the factor is 1.01 / 2 = 0.505, which moves a to w = 0.01.
        // After this cut b is known to be in front, so at most one of the two lines changes
        // anything.
        if (a.w < nearW) a = glm::mix(a, b, (nearW - a.w) / (b.w - a.w));
        if (b.w < nearW) b = glm::mix(b, a, (nearW - b.w) / (a.w - b.w));
        // From -1..1 to pixels, with y counted from the bottom.
        Vec2 pa((a.x / a.w * 0.5f + 0.5f) * float(width), (a.y / a.w * 0.5f + 0.5f) * float(height));
        Vec2 pb((b.x / b.w * 0.5f + 0.5f) * float(width), (b.y / b.w * 0.5f + 0.5f) * float(height));
        ui_->AddLine(pa, pb, thickness, s.color);
    }
}

// Frees GPU copies not used for more than 600 frames. Render calls it every 300 frames, so a copy
// goes 601 to 900 frames after its last use; if it is needed again, it is simply uploaded anew.
void Renderer::ReleaseUnused() {
    const uint64_t keep = 600;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the last picture as RGBA rows from the top down, with its size in `width` and `height`;
// empty before Init or when the last size was not positive.
std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) const {
    width = lastWidth_;
    height = lastHeight_;
    if (!ready_ || width <= 0 || height <= 0) return {};
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    if (offFbo_) {
        // Multisampled pixels are read through a resolve into a plain buffer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A multisample resolve requires equal rectangles on both sides; it cannot scale.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Puts the drawing target back in place of the resolve buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, offFbo_);
    // GL rows run bottom up; images top down.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: at a height of 5 it swaps 0 with 4 and 1 with
    // 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending may have left other alpha values behind; the image is handed out fully opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

}  // namespace engine::gl
