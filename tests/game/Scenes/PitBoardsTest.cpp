// The name boards over the pit boxes: one per box of the field, in its driver's colour, turned to the
// camera.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/Racing/RaceWorld.h"
#include "game/Scenes/PitBoards.h"
#include "game/Vorlo/Utility/Billboard.h"

namespace {

TEST(PitBoards, EachBoxOfTheFieldHasABoardInItsDriversColourFacingTheCamera) {
    racetest::RaceWorld w(racetest::RaceCopy("Saltmarsh Sprint", 2, 10));
    w.Step();
    engine::GameObject* boards = w.root->FindChild("PitBoards");
    ASSERT_NE(boards, nullptr);
    ASSERT_EQ(boards->Children().size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        const Properties::DriverRef& driver = racetest::Catalog()->Drivers()[k];
        engine::GameObject* board = boards->FindChild("Board " + driver->Alias);
        ASSERT_NE(board, nullptr) << driver->Alias;
        EXPECT_NE(board->GetComponent<Vorlo::Utility::Billboard>(), nullptr);
        auto* renderer = board->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        engine::TexturePtr picture = renderer->GetMaterial(0)->GetTexture(engine::Material::kBaseMap);
        ASSERT_TRUE(picture);
        // Inside the white border, beside the name: the driver's colour.
        const engine::Color c = picture->GetPixel(20, 54);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(c[ch], driver->Material.BaseColor[ch], 0.02f) << driver->Alias;
        EXPECT_GT(c.w, 0.99f);
        EXPECT_LT(picture->GetPixel(0, 0).w, 0.5f) << "rounded corners";
        // Above its own box.
        const engine::Vec3 stop =
            w.root->GetComponentInChildren<Scenes::TrackObjects>(true)->PitBoxes[k].Stop->Position();
        const engine::Vec3 at = board->transform().Position();
        EXPECT_LT(glm::distance(engine::Vec3(at.x, 0.0f, at.z), engine::Vec3(stop.x, 0.0f, stop.z)), 3.0f);
        EXPECT_GT(at.y, 3.6f) << "over the garage";
    }
}

}  // namespace
