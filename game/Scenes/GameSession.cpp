/*
 * Brings the game up in a fixed order, with the random seed first, then the data directory, the
 * save's lock and last the scene, and takes it down in reverse. The scene is thus built and
 * destroyed while the lock object exists. The other methods answer from what the constructor set
 * up.
 */
#include "game/Scenes/GameSession.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Vorlo/Data/FileDataSource.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace Scenes {

GameSession::GameSession(const GameSessionOptions& options) {
    if (options.seed)
        engine::Random::InitState(*options.seed);
    else
        engine::Random::InitUnpredictable();
    // Read back so that Seed() also answers for a run started without a fixed one.
    _seed = engine::Random::Seed();

    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    std::error_code ec;
    // With an error code nothing is thrown: a failure is logged and the game still starts.
    std::filesystem::create_directories(engine::Application::PersistentDataPath(), ec);
    if (ec)
        engine::Log::Error("Could not make the data directory \"" +
                           engine::Application::PersistentDataPath() + "\": " + ec.message());

    _saveLock = Vorlo::Data::SaveLock::Take(
        Vorlo::Data::FileDataSource::PathFor(Vorlo::Data::VorloDataManager::kDefaultSaveFileName));
    _scene = std::make_unique<engine::Scene>();
    _scene->Instantiate(MainScene(options.scene));
}

GameSession::~GameSession() {
    _scene.reset();
    _saveLock.reset();
}

bool GameSession::HoldsSave() const {
    return _saveLock && _saveLock->Held();
}

std::string GameSession::SavePath() const {
    return Vorlo::Data::VorloDataManager::Instance().SavePath();
}

}  // namespace Scenes
