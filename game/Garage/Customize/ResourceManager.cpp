/*
 * Deals the selectable looks out to shared car and driver definitions. Start records the authored
 * looks, then subscribes to the two saved ids, and each change runs a full deal: the chosen entry
 * to the first definition, the rest to the others in order. OnDestroy ends the subscriptions and
 * writes the recorded looks back.
 */
#include "game/Garage/Customize/ResourceManager.h"

#include "engine/core/Log.h"
#include "game/Game/GameCore.h"
#include "game/Garage/Customize/Liveries.h"
#include "game/Racing/Car/CarPropertyManager.h"

namespace Garage::Customize {

namespace {
template <class T>
const T& Entry(const std::vector<T>& list, int i) {
    // Static, so the reference returned for an empty list stays valid after the call.
    static const T kNone{};
    if (list.empty()) return kNone;
    return i >= 0 && i < int(list.size()) ? list[size_t(i)] : list.front();
}
}  // namespace

const std::string& ResourceManager::GetLivery(int i) const {
    return Entry(_liveries, i);
}
const Properties::DriverMaterial& ResourceManager::GetDriver(int i) const {
    return Entry(_drivers, i);
}
const std::string& ResourceManager::GetIcon(int i) const {
    return Entry(_icons, i);
}

void ResourceManager::Awake() {
    auto& painter = Racing::Car::CarPropertyManager::LiveryTextures;
    // A painter that is already set is kept, and the flag makes OnDestroy clear only one installed
    // here.
    if (!painter) {
        painter = [](const std::string& skin) { return LiveryTexture(skin); };
        _installedPainter = true;
    }
    // Spare cars or drivers are fine, but too few would leave some looks undealt; portraits must
    // match the colours one for one. A mismatch is only logged.
    if (_cars.size() < _liveries.size() || _drivs.size() < _drivers.size() ||
        _icons.size() != _drivers.size())
        engine::Log::Error("ResourceManager: " + std::to_string(_liveries.size()) + " liveries for " +
                           std::to_string(_cars.size()) + " cars, " + std::to_string(_drivers.size()) +
                           " driver colours with " + std::to_string(_icons.size()) + " portraits for " +
                           std::to_string(_drivs.size()) + " drivers; the deal stops where a list ends.");
}

// Must run before the first write to a definition, so the public deals call it too. The flag stops
// later calls from recording dealt looks as authored ones.
void ResourceManager::Remember() {
    if (_remembered) return;
    _remembered = true;
    for (const Properties::CarRef& car : _cars)
        if (car) _authoredCars.push_back({car, car->Skin});
    for (const Properties::DriverRef& driver : _drivs)
        if (driver) _authoredDrivers.push_back({driver, driver->Material, driver->Icon});
}

void ResourceManager::Start() {
    Remember();
    ::Profile& profile = GameCore::Profile();
    _livery = profile.LiveryId.Subscribe([this](const int& id) { DealLiveries(id); });
    _driver = profile.DriverId.Subscribe([this](const int& id) { DealDrivers(id); });
}

void ResourceManager::DealLiveries(int chosen) {
    Remember();
    if (_liveries.empty() || _cars.empty()) return;
    // Settled here, not left to GetLivery, because the loop skips this index: with a raw id of 99
    // the first car would get livery 0 and an opponent would get it again.
    const int l = chosen >= 0 && chosen < LiveryCount() ? chosen : 0;
    if (_cars[0]) _cars[0]->Skin = GetLivery(l);
    size_t p = 1;
    // With four liveries and 2 chosen, car 0 wears 2 and cars 1, 2 and 3 wear 0, 1 and 3. An empty
    // car slot still uses up its livery, and cars past the last livery keep the skin they had.
    for (int i = 0; i < LiveryCount() && p < _cars.size(); ++i) {
        if (i == l) continue;
        if (_cars[p]) _cars[p]->Skin = GetLivery(i);
        ++p;
    }
}

void ResourceManager::DealDrivers(int chosen) {
    Remember();
    if (_drivers.empty() || _drivs.empty()) return;
    const int d = chosen >= 0 && chosen < DriverCount() ? chosen : 0;
    // Colour and portrait are set from the same index, so they stay a pair.
    auto give = [this](const Properties::DriverRef& driver, int i) {
        if (!driver) return;
        driver->Material = GetDriver(i);
        driver->Icon = GetIcon(i);
    };
    give(_drivs[0], d);
    size_t p = 1;
    for (int i = 0; i < DriverCount() && p < _drivs.size(); ++i) {
        if (i == d) continue;
        give(_drivs[p], i);
        ++p;
    }
}

void ResourceManager::OnDestroy() {
    // Disposed before the looks are restored, so no id change can deal over them.
    _livery.Dispose();
    _driver.Dispose();
    for (const CarLook& look : _authoredCars) look.car->Skin = look.skin;
    for (const DriverLook& look : _authoredDrivers) {
        look.driver->Material = look.material;
        look.driver->Icon = look.icon;
    }
    if (_installedPainter) Racing::Car::CarPropertyManager::LiveryTextures = nullptr;
}

}  // namespace Garage::Customize
