/*
 * Simulates particles on the CPU and turns them, together with the trails, into world-space quads
 * gathered in one dynamic mesh per material. The constructor makes the default textures and
 * materials. Update, run once a frame, clears the meshes, emits new particles, ages and moves
 * them, writes their quads, adds the trail ribbons and finally lists the meshes that have
 * something to draw. Emitters are keyed by the system's instance id and stamped with the frame
 * number, which is how those not seen this frame are found and erased. The list from Drawables
 * holds raw pointers into the batches, so it is good until the next Update.
 */
#include "engine/backends/gl/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

namespace engine::gl {

namespace {

// A round, soft-edged dab: the default picture of every particle.
TexturePtr SoftDot() {
    const int n = 64;
    auto t = Texture::Create(n, n);
    t->name = "Particle";
    t->filter = TextureFilter::Mipmapped;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1 on both axes, so d is the distance from the
            // middle: about 0.01 to 0.02 at the centre and over 1 in the corners, where the clamp
            // makes the dab fully clear.
            float dx = (float(x) + 0.5f) / float(n) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(n) * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = Clamp01(1.0f - d);
            // A smoothstep of the distance, flat at both ends so no rim shows: halfway out a is
            // 0.5 and alpha is 0.25 * 2 = 0.5.
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    t->MarkChanged();
    return t;
}

// Rubber on the road: dark in the middle, soft at the edges, a little uneven along.
TexturePtr SkidMark() {
    const int w = 16, h = 64;
    auto t = Texture::Create(w, h);
    t->name = "Skid mark";
    t->wrap = TextureWrap::Repeat;
    // A fixed seed gives the same picture on every run.
    uint32_t seed = 12345u;
    for (int y = 0; y < h; ++y) {
        // Unsigned arithmetic wraps, which this generator relies on. Its top byte gives one
        // strength between 0.8 and 1.0 for the whole row.
        seed = seed * 1664525u + 1013904223u;
        float streak = 0.8f + 0.2f * float(seed >> 24) / 255.0f;
        for (int x = 0; x < w; ++x) {
            float u = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f;
            // Full strength over the inner two thirds of the width, then a linear fade: the
            // outermost column has |u| = 0.9375, so edge is 0.0625 * 3, about 0.19.
            float edge = Clamp01((1.0f - std::abs(u)) * 3.0f);
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, edge * streak));
        }
    }
    t->MarkChanged();
    return t;
}

// Appends four vertices and two triangles, 0-1-2 and 0-2-3. The corners must go round the quad in
// the order of `uv`: the step from the first to the second runs along v, the step from the second
// to the third along u. Submesh 0 must exist already.
void AddQuad(Mesh& m, const Vec3 corners[4], const Color& c) {
    // Indices count from the start of the mesh, so the vertex count is taken before the new
    // corners go in.
    uint32_t base = uint32_t(m.vertices.size());
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.position = corners[i];
        v.normal = Vec3(0, 1, 0);
        v.uv = uv[i];
        v.color = c;
        m.vertices.push_back(v);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.submeshes[0].push_back(base + i);
}

}  // namespace

Effects::Effects() {
    TexturePtr dot = SoftDot();
    glow_ = Material::Create("Particles (glow)", Color(1.0f), ShaderKind::Additive);
    glow_->SetTexture(Material::kBaseMap, dot);
    glow_->doubleSided = true;
    smoke_ = Material::Create("Particles (smoke)", Color(1.0f), ShaderKind::Fade);
    smoke_->SetTexture(Material::kBaseMap, dot);
    smoke_->doubleSided = true;
    // The renderer draws see-through things in rising queue order, and only within one queue from
    // far to near.
    smoke_->renderQueue = 1;
    skid_ = Material::Create("Trails", Color(1.0f), ShaderKind::Fade);
    skid_->SetTexture(Material::kBaseMap, SkidMark());
    skid_->doubleSided = true;
    skid_->renderQueue = -1;  // on the road, under everything else that is see-through
}

float Effects::Random01() {
    // xorshift64*: the effects' own sequence, apart from the game's random source.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result runs from 0 up to but not
    // including 1. The state must not be zero, since the shifts would then keep it zero for good.
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1u << 24);
}

// Adds up to `count` particles to `e`, with random direction, speed, life and size. An emitter
// holds at most 2000; what goes beyond that is dropped, not owed to a later frame.
void Effects::Emit(const ParticleSystem& ps, Emitter& e, int count, bool spread) {
    const Transform& t = ps.transform();
    const Vec3 origin = t.Position();
    // A steady emission from a moving emitter is laid along the way it came this frame, so a fast
    // car trails a continuous plume rather than a row of puffs a frame apart.
    const Vec3 from = spread && e.hasOrigin ? e.lastOrigin : origin;
    // A direction of almost no length cannot be normalized, so straight up in the system's own
    // space takes its place.
    Vec3 axis = glm::normalize(t.TransformDirection(glm::length(ps.direction) > 1e-6f ? ps.direction : Vec3(0, 1, 0)));
    for (int i = 0; i < count && e.particles.size() < 2000; ++i) {
        Vec3 dir;
        if (ps.shape == ParticleSystem::Shape::Cone) {
            // Uniform within the cone round `axis`.
            float cosMax = std::cos(ps.coneAngle * kDeg2Rad);
            // A height drawn evenly between cosMax and 1 covers the cone's cap evenly by area,
            // while an evenly drawn angle would crowd the axis. With a coneAngle of 60 degrees,
            // measured from the axis, z lies between 0.5 and 1.
            float z = 1.0f - Random01() * (1.0f - cosMax), phi = Random01() * 2.0f * kPi;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            // Near the vertical the cross product with up shrinks towards zero and could not be
            // normalized, hence the fixed X axis there.
            Vec3 u = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
            Vec3 w = glm::cross(axis, u);
            dir = axis * z + u * (r * std::cos(phi)) + w * (r * std::sin(phi));
        } else {
            float z = Random01() * 2.0f - 1.0f, phi = Random01() * 2.0f * kPi;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = Vec3(r * std::cos(phi), z, r * std::sin(phi));
        }
        Particle p;
        // Each particle gets its own slice of the way: with a count of 4, the second one lands
        // between 0.25 and 0.5 of it. In a burst both ends are the same point.
        p.position = glm::mix(from, origin, (float(i) + Random01()) / float(count));
        p.velocity = dir * ps.startSpeed * (0.6f + 0.4f * Random01());
        p.age = 0.0f;
        // The lower limit keeps the division of age by life in Update away from zero.
        p.life = std::max(0.02f, ps.startLifetime * (0.75f + 0.5f * Random01()));
        p.size = ps.startSize * (0.7f + 0.6f * Random01());
        p.color = ps.startColor;
        e.particles.push_back(p);
    }
}

// Finds the batch of a material by its address, or adds one. The returned reference is good only
// until the next batch is added, so Update keeps hold of the mesh behind it instead, which does
// not move when the vector grows.
Effects::Batch& Effects::BatchFor(const Material* m) {
    for (auto& b : batches_)
        if (b.material == m) return b;
    Batch b;
    b.mesh = Mesh::Create("Effects");
    b.mesh->dynamic = true;
    b.material = m;
    batches_.push_back(b);
    return batches_.back();
}

size_t Effects::ParticleCount() const {
    size_t n = 0;
    for (auto& [id, e] : emitters_) n += e.particles.size();
    return n;
}

void Effects::Update(RenderWorld& world, float dt, Vec3 right, Vec3 up) {
    ++frame_;
    // After a long stall the effects move on by a quarter of a second at most.
    dt = std::clamp(dt, 0.0f, 0.25f);
    // The meshes themselves are kept from frame to frame; only their contents go, leaving one
    // empty submesh for AddQuad.
    for (auto& b : batches_) {
        b.mesh->vertices.clear();
        b.mesh->submeshes.assign(1, {});
    }

    struct Live {
        Emitter* emitter;
        const Material* material;
        float gravity, endScale;
    };
    // Pointers to emitters stay valid here: an unordered_map does not move its elements when it
    // grows, and the erase below removes only emitters that are not in this list.
    std::vector<Live> live;
    for (ParticleSystem* ps : world.ParticleSystems()) {
        Emitter& e = emitters_[ps->InstanceId()];
        e.lastFrame = frame_;
        int plays = ps->PlayCount();
        if (plays != e.seenPlays) {
            // Plays started since the last frame each give a burst: from 2 seen to 5 now makes
            // three. If the count has gone down, the result is still one burst.
            Emit(*ps, e, ps->burstCount * std::max(1, plays - e.seenPlays), false);
            e.seenPlays = plays;
        }
        if (ps->IsPlaying()) {
            // At 30 particles a second and 60 frames a second each frame adds 0.5, so one particle
            // comes out every second frame and the fraction carries over.
            e.pending += std::max(0.0f, ps->rateOverTime * ps->rateOverTimeMultiplier) * dt;
            int n = int(e.pending);
            e.pending -= float(n);
            Emit(*ps, e, n, true);
        } else {
            e.pending = 0.0f;
        }
        // Recorded after emitting, and also while the system is not playing, so that a restart
        // does not lay particles from some old place.
        e.lastOrigin = ps->transform().Position();
        e.hasOrigin = true;
        // Without a material of its own, a see-through start colour gets the smoke and an opaque
        // one the glow.
        const Material* m = ps->material ? ps->material.get() : (ps->startColor.w < 0.99f ? smoke_.get() : glow_.get());
        live.push_back({&e, m, ps->gravity, ps->endSizeScale});
    }
    // Systems gone from the world (hidden, destroyed) leave their particles to die out unseen.
    for (auto it = emitters_.begin(); it != emitters_.end();)
        it = it->second.lastFrame != frame_ ? emitters_.erase(it) : std::next(it);

    for (const Live& l : live) {
        auto& ps = l.emitter->particles;
        // An exponential makes the slowdown independent of the frame rate: a second of it leaves
        // about 30% of the speed, however many steps it is cut into.
        float drag = std::exp(-1.2f * dt);
        for (Particle& p : ps) {
            p.age += dt;
            p.velocity.y -= l.gravity * dt;
            p.velocity *= drag;
            p.position += p.velocity * dt;
        }
        // Dead particles go before the quads are built, so t stays below 1 and the power below
        // never sees a negative base.
        ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.life; }), ps.end());
        if (ps.empty()) continue;
        Mesh& m = *BatchFor(l.material).mesh;
        for (const Particle& p : ps) {
            float t = p.age / p.life;
            // Half the edge length, growing or shrinking evenly over the life: with an endScale of
            // 3, a particle is twice its size at half its life.
            float h = p.size * (1.0f + (l.endScale - 1.0f) * t) * 0.5f;
            // Fades in over the first 0.06 seconds, so particles do not pop up, and out towards
            // the end of life.
            float fade = std::min(1.0f, p.age / 0.06f) * std::pow(1.0f - t, 1.5f);
            Vec3 r = right * h, u = up * h;
            const Vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
            AddQuad(m, corners, Color(Vec3(p.color), p.color.w * fade));
        }
    }

    const double now = world.scene().clock().time;
    for (TrailRenderer* tr : world.Trails()) {
        const auto& pts = tr->Points();
        if (pts.size() < 2) continue;
        Mesh& m = *BatchFor(tr->material ? tr->material.get() : skid_.get()).mesh;
        const float half = tr->width * 0.5f;
        for (size_t i = 1; i < pts.size(); ++i) {
            // A point that starts a strip is not joined to the one before it, which leaves a gap
            // between two separate marks.
            if (pts[i].startsStrip) continue;
            Vec3 a = pts[i - 1].position, b = pts[i].position;
            Vec3 d = b - a;
            // Height is left out so the ribbon lies level across its width. A segment that is
            // purely vertical or has no length gives no sideways direction and is skipped.
            d.y = 0.0f;
            if (glm::length(d) < 1e-5f) continue;
            Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), d)) * half;
            float ageA = float(now - pts[i - 1].time), ageB = float(now - pts[i].time);
            float life = std::max(tr->time, 1e-3f);
            // One alpha for the whole segment, from the mean age of its ends: ages 4 and 6 with a
            // life of 10 give half the trail's own alpha.
            float alpha = tr->color.w * Clamp01(1.0f - 0.5f * (ageA + ageB) / life);
            // Raised a little so the ribbon does not flicker against the surface it lies on.
            Vec3 lift(0.0f, 0.012f, 0.0f);
            const Vec3 corners[4] = {a - side + lift, b - side + lift, b + side + lift, a + side + lift};
            AddQuad(m, corners, Color(Vec3(tr->color), alpha));
        }
    }

    drawables_.clear();
    for (auto& b : batches_) {
        if (b.mesh->vertices.empty()) continue;
        b.mesh->RecalculateBounds();
        // A changed mesh is what makes the renderer send the new vertices; without it the old ones
        // would stay on screen.
        b.mesh->MarkChanged();
        drawables_.push_back({b.mesh.get(), b.material});
    }
    // Batches of materials no longer used are dropped now and then.
    if (frame_ % 600 == 0)
        batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.mesh->vertices.empty(); }),
                       batches_.end());
}

}  // namespace engine::gl
