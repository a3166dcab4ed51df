/*
 * Checks how a chosen livery and driver colour are dealt out over the cars and drivers, and where
 * the result shows. The first tests run the resource manager alone on a small hand-made set; the
 * others launch the whole game, tap swatches and read the profile, the check marks, the display
 * models and a race. Both rest on shared property objects: dealing writes the looks into them, and
 * the race's cars and drivers are found wearing the same looks. The game has to be launched before
 * anything is looked up, and a panel opened before its swatches are tapped.
 */
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Text.h"
#include "game/Content/ContentLoader.h"
#include "game/Garage/Customize/FeatureCar.h"
#include "game/Garage/Customize/FeatureDriver.h"
#include "game/Garage/Customize/Liveries.h"
#include "game/Garage/Customize/ResourceManager.h"
#include "game/Garage/GarageFixture.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Pit/PitCrew.h"
#include "game/Vorlo/Data/FileDataSource.h"

using Garage::Customize::ResourceManager;
using garagetest::GarageTest;

namespace {

// Only red varies between the test colours, so red alone tells which colour was dealt.
Properties::DriverMaterial Colour(const std::string& name, float r) {
    return {name, engine::Color(r, 0.5f, 0.2f, 1.0f)};
}

// The deal on its own: four liveries and four driver colours over five cars and drivers.
struct Deal {
    engine::Scene scene;
    ResourceManager* manager = nullptr;
    std::vector<Properties::CarRef> cars;
    std::vector<Properties::DriverRef> drivers;

    Deal() {
        manager = &scene.CreateGameObject("ResourceManager").AddComponent<ResourceManager>();
        manager->_liveries = {"L0", "L1", "L2", "L3"};
        manager->_drivers = {Colour("D0", 0.0f), Colour("D1", 0.1f), Colour("D2", 0.2f), Colour("D3", 0.3f)};
        // Parallel to the driver colours: icon i goes with colour i, and a deal has to move the
        // two together.
        manager->_icons = {"I0", "I1", "I2", "I3"};
        // Five cars and drivers against four looks leave the last of each without one. The "own_"
        // names let a test tell an untouched look from a dealt one.
        for (int i = 0; i < 5; ++i) {
            auto car = std::make_shared<Properties::CarPropertiesSO>();
            car->Skin = "own_" + std::to_string(i);
            cars.push_back(car);
            auto driver = std::make_shared<Properties::DriverPropertiesSO>();
            driver->Material = Colour("own_" + std::to_string(i), 0.9f);
            driver->Icon = "own_icon_" + std::to_string(i);
            drivers.push_back(driver);
        }
        // The lists are copied but their elements are shared pointers, so what the manager writes
        // into a car or driver is what Skins and Looks read back.
        manager->_cars = cars;
        manager->_drivs = drivers;
    }
    std::vector<std::string> Skins() const {
        std::vector<std::string> out;
        for (auto& c : cars) out.push_back(c->Skin);
        return out;
    }
    // Joins colour name and icon, so a colour dealt with the wrong portrait shows up as a
    // mismatch.
    std::vector<std::string> Looks() const {
        std::vector<std::string> out;
        for (auto& d : drivers) out.push_back(d->Material.Name + "/" + d->Icon);
        return out;
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(ResourceManager, ThePlayerWearsTheChoiceAndTheOpponentsTheOthersInOrder) {
    struct Case {
        int chosen;
        Strings skins;  // player first, then the opponents in list order
    };
    // For choice 2 the player takes L2 and the opponents get L0, L1 and L3, the list in order with
    // the chosen one skipped. Nothing is left for the fifth car, which keeps own_4.
    const Case cases[] = {
        {0, {"L0", "L1", "L2", "L3", "own_4"}},
        {2, {"L2", "L0", "L1", "L3", "own_4"}},
        {3, {"L3", "L0", "L1", "L2", "own_4"}},
        // An id with no livery (a save edited by hand) is dealt as the first.
        {7, {"L0", "L1", "L2", "L3", "own_4"}},
        {-1, {"L0", "L1", "L2", "L3", "own_4"}},
    };
    Deal deal;
    for (const Case& c : cases) {
        // Each case deals over the result of the one before, so the outcome must depend on the
        // choice alone and not on what the cars wear at the moment.
        deal.manager->DealLiveries(c.chosen);
        EXPECT_EQ(deal.Skins(), c.skins) << c.chosen;
    }
    deal.manager->DealDrivers(2);
    EXPECT_EQ(deal.Looks(), (Strings{"D2/I2", "D0/I0", "D1/I1", "D3/I3", "own_4/own_icon_4"}));
    // The whole material has to be dealt, not just its name: red 0.2 is D2's, while the driver's
    // own was 0.9.
    EXPECT_EQ(deal.drivers[0]->Material.BaseColor, engine::Color(0.2f, 0.5f, 0.2f, 1.0f));
}

TEST(ResourceManager, PutsTheAuthoredLooksBackWhenItGoes) {
    Deal deal;
    deal.manager->DealLiveries(2);
    deal.manager->DealDrivers(1);
    // The cars and drivers are also held by the Deal, so they can still be read after the manager
    // has gone; the manager pointer must not be used from here on.
    deal.scene.Destroy(&deal.manager->gameObject());
    deal.scene.StepFrames(1);
    EXPECT_EQ(deal.Skins(), (Strings{"own_0", "own_1", "own_2", "own_3", "own_4"}));
    EXPECT_EQ(deal.Looks()[0], "own_0/own_icon_0");
}

namespace {

class CustomizeTest : public GarageTest {
protected:
    // Swatch names count from one while saved ids count from zero: "Swatch 3" stands for id 2.
    std::string Swatch(const std::string& row, int k) {
        return "GarageCanvas/Customize/" + row + "/Swatch " + std::to_string(k);
    }
    // Returns the one-based numbers of all checked swatches, so a test also catches two checks at
    // once. It reads each check's own active flag, which lets it inspect the row of the tab that
    // is not showing.
    std::vector<int> Checked(const std::string& row) {
        std::vector<int> out;
        for (int k = 1; k <= 6; ++k)
            if (engine::GameObject* check = Find(Swatch(row, k) + "/Check"); check && check->ActiveSelf())
                out.push_back(k);
        return out;
    }
    const Content::Catalog& catalog() { return *Content::ContentLoader::Shared(); }
    std::string Livery(int i) { return ResourceManager::Instance().GetLivery(i); }
};

}  // namespace

TEST_F(CustomizeTest, AFreshProfileChecksTheFirstSwatchesAndDealsTheLiveriesInOrder) {
    Launch();
    Open("Customize");
    EXPECT_EQ(Checked("Livery"), std::vector<int>{1});
    EXPECT_EQ(Checked("Driver"), std::vector<int>{1});
    ASSERT_EQ(ResourceManager::Instance().LiveryCount(), 6);
    // With choice 0 nobody is moved: car p simply wears livery p.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(catalog().Cars()[size_t(p)]->Skin, Livery(p)) << p;
    EXPECT_EQ(Get<Garage::Customize::FeatureCar>("Garage/Turntable/DisplayCar/Body")->Shown(), Livery(0));
}

TEST_F(CustomizeTest, AChosenLiveryAndDriverColourShowAtOnceAndReachTheNextRace) {
    // The content's own races are needed here, because the test goes on to inspect the cars,
    // drivers and pit crews of a running race.
    Launch(/*standInRaces=*/false);
    Open("Customize");
    // Must be read before the first tap: later deals move the icons, and index i would no longer
    // mean colour i.
    std::vector<std::string> icons;  // the portraits as dealt for driver colour 0: the authored ones
    for (int i = 0; i < 6; ++i) icons.push_back(catalog().Drivers()[size_t(i)]->Icon);
    const Properties::DriverMaterial chosenColour = ResourceManager::Instance().GetDriver(3);

    ASSERT_TRUE(Tap(Swatch("Livery", 3)));
    EXPECT_EQ(profile().LiveryId.Value(), 2);
    EXPECT_EQ(Checked("Livery"), std::vector<int>{3});
    auto* body = Get<engine::MeshRenderer>("Garage/Turntable/DisplayCar/Body");
    // Compares texture handles, not pixels, so it relies on LiveryTexture giving the same texture
    // for the same name.
    EXPECT_EQ(body->SharedMaterial(0)->BaseMap(), Garage::Customize::LiveryTexture(Livery(2)));
    // Livery 2 goes to the player, so 0 and 1 each move back one car, while 3 keeps its place.
    EXPECT_EQ(catalog().Cars()[0]->Skin, Livery(2));
    EXPECT_EQ(catalog().Cars()[1]->Skin, Livery(0));
    EXPECT_EQ(catalog().Cars()[2]->Skin, Livery(1));
    EXPECT_EQ(catalog().Cars()[3]->Skin, Livery(3));

    ASSERT_TRUE(Tap("GarageCanvas/Customize/DriverTab"));
    ASSERT_TRUE(Tap(Swatch("Driver", 4)));
    EXPECT_EQ(profile().DriverId.Value(), 3);
    auto* figure = Get<engine::MeshRenderer>("Garage/DisplayDriver/Figure");
    EXPECT_EQ(figure->SharedMaterial(0)->color, chosenColour.BaseColor);
    EXPECT_EQ(catalog().Drivers()[0]->Material, chosenColour);
    // The portraits go with the colours: the player's is colour 3's, the opponents' 0, 1, 2, 4 and 5.
    const int dealt[] = {3, 0, 1, 2, 4, 5};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(catalog().Drivers()[size_t(p)]->Icon, icons[size_t(dealt[p])]) << p;

    ASSERT_TRUE(Tap("GarageCanvas/Customize/Back"));
    // Open waits for its panel by itself, but a plain Tap runs a single frame, so the slide back
    // is waited out by hand before the strip is used.
    StepSeconds(0.6f);
    Open("Race");
    ASSERT_TRUE(Tap("GarageCanvas/Races/Viewport/Row/Card 1/Face"));
    Step(2);
    engine::GameObject* race = GameCore::Instance().CurrentRace();
    ASSERT_NE(race, nullptr);
    // The checks below sit inside conditions in loops. Without these flags the test would pass
    // even if no player car or crew figure were found.
    bool sawPlayer = false, sawCrew = false;
    for (auto* car : race->GetComponentsInChildren<Racing::Car::CarPropertyManager>(true)) {
        const engine::TexturePtr worn = car->BodyMesh->SharedMaterial(0)->BaseMap();
        if (car->Driver->IsPlayer) {
            sawPlayer = true;
            EXPECT_EQ(worn, Garage::Customize::LiveryTexture(Livery(2)));
            EXPECT_EQ(car->DriverMesh[0]->SharedMaterial(0)->color, chosenColour.BaseColor);
            EXPECT_EQ(car->Driver->Icon, icons[3]);
        }
        // The opponent is recognised by its property object, which the race shares with the
        // catalogue, so its position in the race does not matter.
        if (car->Car == catalog().Cars()[1]) {
            EXPECT_EQ(worn, Garage::Customize::LiveryTexture(Livery(0)));
        }
    }
    for (auto* box : race->GetComponentsInChildren<Racing::Pit::PitBox>(true)) {
        if (!box->Driver->IsPlayer) continue;
        for (auto* crew : box->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (crew->gameObject().Name() == "Figure") {
                sawCrew = true;
                EXPECT_EQ(crew->SharedMaterial(0)->color, chosenColour.BaseColor);
            }
    }
    EXPECT_TRUE(sawPlayer);
    EXPECT_TRUE(sawCrew) << "the player's pit crew wears the player's colour";
}

TEST_F(CustomizeTest, PressingTheSelectedSwatchClicksAndRewritesTheChecksButSavesNothing) {
    // The save holds ids as strings; id "4" belongs to the fifth swatch.
    WriteSave(R"({"tutorial": "true", "livery_id": "4"})");
    Launch();
    Open("Customize");
    EXPECT_EQ(Checked("Livery"), std::vector<int>{5}) << "restored after a restart";
    int writes = 0;
    // Set only after the launch and the opening of the panel, so just the tap's writes are
    // counted. The callback refers to a local variable and therefore has to be cleared before the
    // test returns.
    Vorlo::Data::FileDataSource::SetAfterChange([&] { ++writes; });
    // Opening the panel was a tap too, so the click is measured as a difference and not as a
    // total.
    const int before = clicks;
    ASSERT_TRUE(Tap(Swatch("Livery", 5)));
    Vorlo::Data::FileDataSource::SetAfterChange(nullptr);
    EXPECT_EQ(clicks, before + 1);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(profile().LiveryId.Value(), 4);
    EXPECT_EQ(Checked("Livery"), std::vector<int>{5});
}

TEST_F(CustomizeTest, TheTabsSwapThePickersAndTheirColours) {
    Launch();
    Open("Customize");
    auto panel = [&](const std::string& tab) {
        return Get<engine::ui::CornerCutPanel>("GarageCanvas/Customize/" + tab)->GetColor();
    };
    auto text = [&](const std::string& tab) {
        return Get<engine::ui::Text>("GarageCanvas/Customize/" + tab + "/Label")->GetColor();
    };
    const engine::Color red(1, 0, 0, 1), white(1, 1, 1, 1), black(0, 0, 0, 1);
    const int before = clicks;
    ASSERT_TRUE(Tap("GarageCanvas/Customize/DriverTab"));
    EXPECT_EQ(clicks, before + 1);
    EXPECT_FALSE(Find("GarageCanvas/Customize/Livery")->ActiveSelf());
    EXPECT_TRUE(Find("GarageCanvas/Customize/Driver")->ActiveSelf());
    EXPECT_EQ(panel("DriverTab"), red);
    EXPECT_EQ(text("DriverTab"), white);
    EXPECT_EQ(panel("LiveryTab"), white);
    EXPECT_EQ(text("LiveryTab"), black);
    // Going back shows that a tab also gives up its selected colours, not only that it takes them
    // on.
    ASSERT_TRUE(Tap("GarageCanvas/Customize/LiveryTab"));
    EXPECT_TRUE(Find("GarageCanvas/Customize/Livery")->ActiveSelf());
    EXPECT_FALSE(Find("GarageCanvas/Customize/Driver")->ActiveSelf());
    EXPECT_EQ(panel("LiveryTab"), red);
    EXPECT_EQ(text("DriverTab"), black);
}

TEST_F(CustomizeTest, AnIdWithNoSwatchReadsAsTheFirst) {
    // One id lies above the range and one below it; both have to read as 0, the first swatch.
    WriteSave(R"({"tutorial": "true", "livery_id": "17", "driver_id": "-3"})");
    Launch();
    Open("Customize");
    EXPECT_EQ(Checked("Livery"), std::vector<int>{1});
    EXPECT_EQ(Checked("Driver"), std::vector<int>{1});
    EXPECT_EQ(Get<Garage::Customize::FeatureCar>("Garage/Turntable/DisplayCar/Body")->Shown(), Livery(0));
    // An unusable saved id must not block a new choice: swatch 2 stores id 1 over the 17.
    ASSERT_TRUE(Tap(Swatch("Livery", 2)));
    EXPECT_EQ(profile().LiveryId.Value(), 1);
}

TEST_F(CustomizeTest, TheDisplayDriverTurnsToFaceTheCameraAboutTheVerticalOnly) {
    Launch();
    auto check = [&] {
        engine::Transform& driver = Find("Garage/DisplayDriver")->transform();
        engine::Vec3 toward = engine::Camera::Main()->transform().Position() - driver.Position();
        // Drops the height difference, so the expected direction is level even when the camera
        // stands higher or lower than the driver.
        toward.y = 0.0f;
        const engine::Vec3 forward = driver.Forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "it does not lean";
        EXPECT_NEAR(driver.Up().y, 1.0f, 1e-5f);
        // The dot product of two unit vectors is the cosine of the angle between them; above
        // 0.9999 means less than one degree off.
        EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(toward)), 0.9999f);
    };
    StepSeconds(0.5f);
    check();
    // While the view swings over to the customisation's camera, and once it is there.
    Open("Customize");
    check();
    // Together with the 0.6 s that Open has already waited, this puts the last check 1.6 s after
    // the tap.
    StepSeconds(1.0f);
    check();
}
