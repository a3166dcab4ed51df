/*
 * Hangs one name board over each usable pit box. BuildPitBoards pairs drivers with boxes by index,
 * finds which side of the pit lane the box lies on and sets a board there. The boards share the
 * single quad from BoardMesh, while each gets its own material and texture. PitBoardTexture only
 * gathers what the picture needs; the pixels come later, from the callback it hands to the
 * texture.
 */
#include "game/Scenes/PitBoards.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/Vorlo/Utility/Billboard.h"

namespace Scenes {

using engine::Vec3;

namespace {

constexpr float kWidth = 2.4f, kHeight = 1.0f;
// Over the front of the garage, which stands 4.2 behind the stopping place and is 3.6 high.
constexpr float kOut = 1.9f, kUp = 4.5f;

// A flat board facing -z (towards a camera whose orientation it takes), its picture upright.
engine::MeshPtr BoardMesh() {
    // Built on the first call and shared by every board afterwards, so a change to its vertices
    // would show on all of them.
    static const engine::MeshPtr mesh = [] {
        auto m = engine::Mesh::Create("PitBoard");
        const float w = kWidth * 0.5f, h = kHeight * 0.5f;
        const Vec3 n(0.0f, 0.0f, -1.0f);
        // The top corners take v = 0 and the bottom ones v = 1, so the picture's first row lies
        // along the top edge.
        m->vertices = {{Vec3(-w, h, 0.0f), n, {0.0f, 0.0f}},
                       {Vec3(w, h, 0.0f), n, {1.0f, 0.0f}},
                       {Vec3(w, -h, 0.0f), n, {1.0f, 1.0f}},
                       {Vec3(-w, -h, 0.0f), n, {0.0f, 1.0f}}};
        m->submeshes = {{0, 1, 2, 0, 2, 3}};
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

}  // namespace

engine::TexturePtr PitBoardTexture(const Properties::DriverPropertiesSO& driver) {
    // Colour and name are copied out because the callback runs later and must not lean on the
    // driver reference.
    const engine::Color colour = driver.Material.BaseColor;
    const std::string name = driver.Alias;
    // Without fonts this stays null, and the board is painted with its colour but no name.
    const engine::Font* font =
        engine::Fonts::Available() ? engine::Fonts::Default().GetFont(engine::Fonts::kBold) : nullptr;
    // Painted when first drawn: a headless race never pays for it.
    auto t = engine::Texture::Painted(
        256, 108, engine::TextureFormat::RGBA8, [colour, name, font](engine::Texture& tex) {
            using namespace engine::shapes;
            engine::Painter p(256, 108);
            // The coloured shape painted next is inset by 6 more pixels, which leaves this white
            // one showing as a rim.
            p.Fill(RoundedRect({2, 2}, {254, 106}, 18), engine::Paint::Solid(engine::Color(1.0f)));
            p.Fill(RoundedRect({8, 8}, {248, 100}, 13), engine::Paint::Solid(colour));
            if (font) p.Text(*font, name, {128, 56}, 62, engine::Paint::Solid(engine::Color(1.0f)));
            for (int y = 0; y < 108; ++y)
                for (int x = 0; x < 256; ++x) {
                    const engine::Color c = p.At(x, y);
                    // The colour is divided by its alpha, so (0.5, 0.5, 0.5) at alpha 0.5 is
                    // stored as full white at 0.5. The floor keeps the empty corners from dividing
                    // by zero.
                    tex.SetPixel(x, y, engine::Color(engine::Vec3(c) / std::max(c.w, 1e-3f), c.w));
                }
        });
    t->name = "PitBoard " + name;
    t->filter = engine::TextureFilter::Mipmapped;
    return t;
}

void BuildPitBoards(engine::GameObject& race, const TrackObjects& track,
                    const std::vector<Properties::DriverRef>& drivers) {
    engine::GameObject& holder = race.scene().CreateGameObject("PitBoards", &race);
    // Drivers beyond the last box, or boxes beyond the last driver, get no board.
    const size_t count = std::min(drivers.size(), track.PitBoxes.size());
    for (size_t k = 0; k < count; ++k) {
        const PitBoxSite& site = track.PitBoxes[k];
        if (!site.Stop || !drivers[k] || !track.PitLane) continue;
        // Away from the lane, as the garage stands.
        const Vec3 stop = site.Stop->Position();
        const Vec3 onLane = track.PitLane->EvaluatePosition(track.PitLane->Project(stop));
        // Height is dropped so the push is level. A stop at (10, 0, 5) beside a lane point (10, 0,
        // 0) gives (0, 0, 1), and the board hangs at (10, 4.5, 6.9).
        Vec3 away(stop.x - onLane.x, 0.0f, stop.z - onLane.z);
        // A stop practically on the lane has no direction to normalise, so its own right side is
        // used.
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : site.Stop->Right();

        engine::GameObject& board = race.scene().CreateGameObject("Board " + drivers[k]->Alias, &holder);
        board.transform().SetPosition(stop + away * kOut + Vec3(0.0f, kUp, 0.0f));
        engine::MaterialPtr material =
            engine::Material::Create("PitBoard", engine::Color(1.0f), engine::ShaderKind::Fade);
        material->SetTexture(engine::Material::kBaseMap, PitBoardTexture(*drivers[k]));
        material->doubleSided = true;
        board.AddComponent<engine::MeshRenderer>(BoardMesh(), material).castShadows = false;
        board.AddComponent<Vorlo::Utility::Billboard>();
    }
}

}  // namespace Scenes
