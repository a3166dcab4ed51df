#include "game/Scenes/GarageScreen.h"

#include <algorithm>

#include "engine/render/SpriteAtlas.h"
#include "game/Garage/Customize/FeatureCar.h"
#include "game/Garage/Customize/FeatureDriver.h"
#include "game/Garage/Customize/ResourceManager.h"
#include "game/Scenes/GarageCanvas.h"
#include "game/Scenes/GarageSet.h"

namespace Scenes {

GarageObjects BuildGarage(engine::Scene& scene, const Content::Catalog& catalog,
                          std::vector<Properties::RaceRef> races, int sortOrder) {
    // The screens look their sprites up as they are built: the game's pictures are painted first.
    engine::SpriteAtlas::Default();
    GarageObjects out;
    GarageContent content;
    content.Races = std::move(races);
    const Content::Catalog* source = &catalog;
    content.TrackOf = [source](const Properties::RacePropertiesSO& race) {
        return source->FindTrack(race.Track);
    };
    const size_t liveries = std::min<size_t>(kGarageChoices, catalog.Cars().size());
    const size_t colors = std::min<size_t>(kGarageChoices, catalog.Drivers().size());
    for (size_t i = 0; i < liveries; ++i) content.Liveries.push_back(catalog.Cars()[i]->Skin);
    for (size_t i = 0; i < colors; ++i) content.DriverColors.push_back(catalog.Drivers()[i]->Material);

    // The deal is made before the game controller may set up its first race (its first run comes
    // after this one's).
    auto& deal = scene.CreateGameObject("ResourceManager").AddComponent<Garage::Customize::ResourceManager>();
    deal._liveries = content.Liveries;
    deal._drivers = content.DriverColors;
    for (size_t i = 0; i < colors; ++i) deal._icons.push_back(catalog.Drivers()[i]->Icon);
    deal._cars = catalog.Cars();
    deal._drivs = catalog.Drivers();

    engine::GameObject& garage = scene.CreateGameObject("Garage");
    const GarageSetObjects set = BuildGarageSet(scene, garage);
    set.DisplayBody->gameObject().AddComponent<Garage::Customize::FeatureCar>();
    set.DisplayDriver->AddComponent<Garage::Customize::FeatureDriver>();
    out.Set = &garage;
    out.Canvas = &BuildGarageCanvas(scene, content, set, sortOrder);
    return out;
}

}  // namespace Scenes
