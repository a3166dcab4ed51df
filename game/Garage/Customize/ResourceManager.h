#pragma once
// ResourceManager: the liveries, driver colours and driver portraits the player chooses from, and the
// deal that hands them out to the car and driver definitions every race reads. Whenever the chosen
// livery or driver colour changes (and once when it first runs, from the saved choice) the player's
// car and driver (the first of each list) get the chosen one and the opponents, in list order, the
// others in index order, each once. So a race set up after a change shows it on the race cars, the
// qualifying car, the drivers, their pit crews and their portraits.
//
// The definitions are shared for the whole run; the deal rewrites only their presentation fields
// (a car's Skin, a driver's Material and Icon) and puts back what they held when the manager goes,
// so a game started again (or a test) deals from the authored values. One per scene.
//
// It also installs the livery painter for the cars (CarPropertyManager::LiveryTextures) while it
// lives.

#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

namespace Garage::Customize {

class ResourceManager : public Vorlo::Utility::GenericSingleton<ResourceManager> {
public:
    // --- Authored.
    // The liveries by livery id (skin names).
    std::vector<std::string> _liveries;
    // The driver colours by driver id, and their portraits (sprite names), parallel to them.
    std::vector<Properties::DriverMaterial> _drivers;
    std::vector<std::string> _icons;
    // The field's car and driver definitions, the player's first; at least as many as there are
    // liveries and driver colours.
    std::vector<Properties::CarRef> _cars;
    std::vector<Properties::DriverRef> _drivs;

    // An id with no entry (a save edited by hand) is read as id 0.
    const std::string& GetLivery(int i) const;
    const Properties::DriverMaterial& GetDriver(int i) const;
    const std::string& GetIcon(int i) const;

    int LiveryCount() const { return int(_liveries.size()); }
    int DriverCount() const { return int(_drivers.size()); }

    // The deals themselves, as the id handlers run them.
    void DealLiveries(int chosen);
    void DealDrivers(int chosen);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Remember();

    struct CarLook {
        Properties::CarRef car;
        std::string skin;
    };
    struct DriverLook {
        Properties::DriverRef driver;
        Properties::DriverMaterial material;
        std::string icon;
    };
    std::vector<CarLook> _authoredCars;
    std::vector<DriverLook> _authoredDrivers;
    bool _remembered = false;
    bool _installedPainter = false;
    engine::Subscription _livery;
    engine::Subscription _driver;
};

}  // namespace Garage::Customize
