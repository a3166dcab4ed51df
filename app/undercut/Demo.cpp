/*
 * Plays one race from the garage to the results and back without a window, and prints what
 * happens. RunDemo prepares the save folder, the log and a GameSession, then hands over to
 * Demo::Run, which steps the session by a fixed time, presses the buttons a player would press and
 * calls the player's car in once. Run finds the race's objects first, and the other methods rely
 * on them; messages come partly from its loop and partly from subscriptions set up by Watch. The
 * exit code is 0 when the prize reached the profile and no error was logged.
 */
#include "app/undercut/Demo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/Content/ContentLoader.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/GameCore.h"
#include "game/Game/Profile.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Race.h"
#include "game/Racing/RaceInstaller.h"
#include "game/Racing/RaceStartView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Scenes/GameSession.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace undercut {

namespace {

using Racing::Car::CarStateManager;
using Racing::Car::PitStatus;

// The player's one stop: in for hard tyres once its tyres fall below this.
constexpr float kPitBelow = 0.3f;
// The race is given up after this much game time.
constexpr double kGiveUp = 1800.0;

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Rounds to whole percent, so a tyre life of 0.298 prints as "30%" although it is already below
// kPitBelow.
std::string Percent(float share) {
    return Fixed(double(share) * 100.0, 0) + "%";
}

// A folder for the demonstration's save: a new one under the system's temporary folder, removed at
// the end, or the one the options name, kept.
class DemoFolder {
public:
    // A given folder is taken as it is and not owned. If no folder can be made, _path stays empty
    // and Ok() reports it; on Windows that is the outcome whenever none was given.
    explicit DemoFolder(const std::string& given) {
        if (!given.empty()) {
            _path = given;
            return;
        }
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "undercut-demo-XXXXXX").string();
#if !defined(_WIN32)
        // mkdtemp replaces the six X's inside the string's own buffer, so afterwards `pattern`
        // holds the name of the folder it created.
        if (mkdtemp(pattern.data())) {
            _path = pattern;
            _owned = true;
        }
#endif
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~DemoFolder() {
        if (!_owned) return;
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would share the path and remove the folder while the other object still uses it.
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    bool Ok() const {
        return !_path.empty();
    }
    const std::string& Path() const {
        return _path;
    }
    bool Owned() const {
        return _owned;
    }

private:
    std::string _path;
    bool _owned = false;
};

// Holds references to the session and the output stream, so both must outlive it. Run is meant to
// be called once: _green and _stopAsked are not reset.
class Demo {
public:
    Demo(Scenes::GameSession& session, float dt, std::ostream& out) : _session(session), _dt(dt), _out(out) {}

    bool Run();

private:
    double Now() const { return _session.scene().clock().time; }
    // Game seconds since the green light, or 0.0 before it, padded to a column of 9: 12.3 gives
    // "12.3 s" with three spaces in front.
    std::string At() const { return Pad(Fixed(_green >= 0.0 ? Now() - _green : 0.0, 1) + " s", 9) + "  "; }
    static std::string Pad(std::string s, size_t width) {
        if (s.size() < width) s.insert(0, width - s.size(), ' ');
        return s;
    }
    // The one place where the demo advances the session, by the same step each time.
    void Frame() {
        _session.Step(_dt);
        ++_frames;
    }
    void PrintGarage();
    bool FindRace();
    void Watch();
    void OnPlayerLap(int lap);
    void OnPitStatus(PitStatus s);
    void DrivePlayer();
    void PrintResults();
    bool BackToTheGarage();

    Scenes::GameSession& _session;
    float _dt;
    std::ostream& _out;
    uint64_t _frames = 0;
    // Tests false once the race's objects are gone. Run's loop stops on that, and BackToTheGarage
    // waits for it as the sign that the race was left.
    engine::Ptr<Racing::RaceInstaller> _installer;
    engine::Ptr<CarStateManager> _player;
    // Game time of the green light. Negative means it has not come yet, so the field also serves
    // as the flag for that.
    double _green = -1.0;
    bool _stopAsked = false;
    int _finishers = 0;
};

// The first entry of a race's prize table is the winner's, so the table needs at least one. A
// track that is not found is shown by the text stored in the race.
void Demo::PrintGarage() {
    const Content::CatalogRef catalog = Content::ContentLoader::Shared();
    _out << "garage: " << GameCore::Profile().Money.Value() << " money; the races:\n";
    int k = 1;
    for (const Properties::RaceRef& race : catalog->GarageRaces()) {
        const Content::TrackRef track = catalog->TrackOf(*race);
        _out << "  " << k++ << ". " << race->Name << " at " << (track ? track->DisplayName : race->Track)
             << ", " << race->LapCount << " laps, "
             << (race->IsUnlocked() ? std::string("open") : std::to_string(race->Cost) + " to unlock") << ", "
             << race->PrizeTable.front() << " to the winner\n";
    }
}

// Loading takes effect while the session is stepped, so this tries for up to 10 frames. On true,
// _installer and _player are both set, which Watch and the methods after it depend on.
bool Demo::FindRace() {
    for (int i = 0; i < 10 && !_installer; ++i) {
        Frame();
        _installer =
            engine::Ptr<Racing::RaceInstaller>(_session.scene().FindObjectOfType<Racing::RaceInstaller>());
    }
    if (!_installer || !_installer->PlayerCar()) return false;
    _player = engine::Ptr<CarStateManager>(_installer->PlayerCar());
    const Racing::Race& race = *_installer->GetRace();
    const Content::TrackRef track = Content::ContentLoader::Shared()->TrackOf(*race.Info);
    _out << "race: " << race.Info->Name << " at " << (track ? track->DisplayName : race.Info->Track) << ", "
         << race.Info->LapCount << " laps, " << _installer->Cars()->size() << " cars\n";
    return true;
}

// Each subscription is tied to the game object of its car, so it ends with the car. The callbacks
// capture this Demo, which therefore has to stay alive while the race is being stepped.
void Demo::Watch() {
    for (const auto& handle : *_installer->Cars()) {
        CarStateManager& car = *handle;
        engine::GameObject& owner = car.gameObject();
        const std::string name = car.PropertyManager->Driver->FullName;
        // The name is copied into the callback, and the handle is tested there before the car is
        // used.
        car.RaceInfo->Finished
            .SubscribeChanges([this, name, handle](const bool& done) {
                if (!done || !handle) return;
                ++_finishers;
                _out << At() << "finished: " << name << ", P" << handle->RaceInfo->Placement.Value() << "\n";
            })
            .AddTo(owner);
    }
    CarStateManager& player = *_player;
    player.RaceInfo->Lap.SubscribeChanges([this](const int& lap) { OnPlayerLap(lap); })
        .AddTo(player.gameObject());
    player.PittingStatus.SubscribeChanges([this](const PitStatus& s) { OnPitStatus(s); })
        .AddTo(player.gameObject());
}

// The counter shows the lap being started, so the message is about the one before it. In a 3-lap
// race the values 2, 3 and 4 report laps 1, 2 and 3; the value 1 has no finished lap behind it.
void Demo::OnPlayerLap(int lap) {
    const CarStateManager& p = *_player;
    const int laps = _installer->GetRace()->Info->LapCount;
    if (lap < 2 || lap > laps + 1 || p.RaceInfo->Finished.Value()) return;
    const auto& order = *_installer->Cars();
    _out << At() << "lap " << lap - 1 << " of " << laps << ": you P" << p.RaceInfo->Placement.Value()
         << " behind " << order.front()->PropertyManager->Driver->FullName << ", "
         << p.PropertyManager->Tyre.Value()->Name << " tyres at "
         << Percent(p.PropertyManager->TyreLifeTime.Value()) << ", fuel "
         << Percent(p.PropertyManager->FuelPercentage.Value()) << "\n";
}

// NoPit counts as a return to the track only after a stop was asked for. Other states pass without
// a message.
void Demo::OnPitStatus(PitStatus s) {
    const CarStateManager& p = *_player;
    if (s == PitStatus::InPit)
        _out << At() << "you turn into the pit lane on lap " << p.RaceInfo->Lap.Value() << " for "
             << p.NextTyre.Value()->Name << " tyres\n";
    else if (s == PitStatus::NoPit && _stopAsked)
        _out << At() << "you are back on the track, P" << p.RaceInfo->Placement.Value() << " on new "
             << p.PropertyManager->Tyre.Value()->Name << " tyres\n";
}

// Called each frame after the green light, but asks for one stop at most. Nothing is asked on the
// last lap: in a 5-lap race the lap value 5 already returns here. Without a compound found as
// "hard", the car takes its present one again.
void Demo::DrivePlayer() {
    CarStateManager& p = *_player;
    if (_stopAsked || !p.IsRacing() || p.RaceInfo->Lap.Value() >= p.LapCount()) return;
    if (p.PropertyManager->TyreLifeTime.Value() >= kPitBelow) return;
    const Content::CatalogRef catalog = Content::ContentLoader::Shared();
    Properties::TyreRef hard = catalog->FindTyre("hard");
    p.SetPitStop(hard ? hard : p.PropertyManager->Tyre.Value(), false);
    _stopAsked = true;
    _out << At() << "you call the car in: tyres at " << Percent(p.PropertyManager->TyreLifeTime.Value())
         << "\n";
}

void Demo::PrintResults() {
    _out << "results:\n";
    for (const auto& handle : *_installer->Cars()) {
        const CarStateManager& car = *handle;
        char place[16];
        // Lines up one and two digits: a width of 3 gives "  P7" and a width of 2 gives " P12",
        // four characters each.
        std::snprintf(place, sizeof place, "%*s%d", car.RaceInfo->Placement.Value() < 10 ? 3 : 2, "P",
                      car.RaceInfo->Placement.Value());
        _out << place << "  " << car.PropertyManager->Driver->FullName
             << (car.PropertyManager->Driver->IsPlayer ? "  (you)" : "") << "\n";
    }
    _out << "prize for P" << _player->RaceInfo->Placement.Value() << ": " << _installer->Reward() << "\n";
}

bool Demo::BackToTheGarage() {
    // Money and prize are read before the press: afterwards the profile changes, and the installer
    // that knows the reward goes away with the race.
    const int before = GameCore::Profile().Money.Value();
    const int prize = _installer->Reward();
    Racing::Views::ResultView* results = _session.scene().FindObjectOfType<Racing::Views::ResultView>();
    if (!results || !results->_continue) {
        _out << "the results screen has no continue button\n";
        return false;
    }
    // The loop below waits for both the race to be gone and the money to arrive, for 600 frames at
    // most. At 1/60 of a second a frame that is 10 seconds, well beyond the three it should take.
    results->_continue->Click();
    // The coins land after a second, the garage is back three seconds after the press.
    for (int i = 0; i < 600 && (_installer || GameCore::Profile().Money.Value() != before + prize); ++i)
        Frame();
    const int money = GameCore::Profile().Money.Value();
    _out << "garage: " << money << " money (" << before << " + " << prize << ")\n";
    return !_installer && money == before + prize;
}

bool Demo::Run() {
    // A first start would play the tutorial: the demonstration goes straight to the garage.
    GameCore::Profile().TutorialPlayed.SetValue(true);
    Frame();
    PrintGarage();
    GameCore::Instance().LoadRace(0);
    if (!FindRace()) {
        _out << "the race did not come up\n";
        return false;
    }
    _out << "qualifying lap ...\n";
    // Has to follow FindRace, which finds the cars, and comes before the loop so that changes
    // during its frames are reported.
    Watch();
    // Looked up before it is shown; the loop then asks IsShown each frame. This is a plain
    // pointer, used only while _installer still stands for a living race.
    Racing::RaceStartView* grid = _session.scene().FindObjectOfType<Racing::RaceStartView>(true);
    bool pressed = false;
    // The limit is in game time and covers the qualifying lap and the wait on the grid as well. At
    // 1/60 of a second a frame it allows 108000 frames.
    const double until = Now() + kGiveUp;
    while (_installer && !_installer->ResultsShown() && Now() < until) {
        if (!pressed && grid && grid->IsShown()) {
            const auto& order = *_installer->Cars();
            size_t slot = 0;
            while (slot < order.size() && order[slot].get() != _player.get()) ++slot;
            _out << "grid: you start P" << slot + 1 << " on " << _player->PropertyManager->Tyre.Value()->Name
                 << " tyres; start pressed\n";
            if (grid->_start) grid->_start->Click();
            pressed = true;
        }
        // Set before the message, so At() prints 0.0 s for the green light and later times count
        // from here.
        if (_green < 0.0 && _installer->GetRace()->State != Racing::RaceState::PRERACE) {
            _green = Now();
            _out << At() << "green light\n";
        }
        // Runs before the frame, so a call to the pits is in place when the next step begins.
        if (_green >= 0.0) DrivePlayer();
        Frame();
    }
    // The loop also ends when the race disappears or time runs out; this tells those cases from a
    // race that reached its results.
    if (!_installer || !_installer->ResultsShown()) {
        _out << "the race did not reach its results\n";
        return false;
    }
    PrintResults();
    return BackToTheGarage();
}

}  // namespace

int RunDemo(const Options& options, std::ostream& out, std::ostream& err) {
    // Declared before the session, so it is destroyed after it and the folder goes when nothing
    // writes the save any more.
    DemoFolder folder(options.dataDir);
    if (!folder.Ok()) {
        err << "undercut: --demo: cannot make a folder for the demonstration's save\n";
        return 1;
    }
    const bool consoleWas = engine::Log::ConsoleEnabled();
    engine::Log::SetConsoleEnabled(false);
    std::vector<std::string> errors;
    // With the console off, errors are collected here and printed at the end, so they do not mix
    // with the story. The callback refers to `errors`, so the sink is removed before that list
    // goes away.
    const int sink = engine::Log::AddSink([&errors](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
    bool ok = false;
    {
        // The session lives in this inner block so that it closes while the sink is still in
        // place; errors logged during its shutdown count too.
        Scenes::GameSessionOptions sessionOptions;
        sessionOptions.dataDir = folder.Owned() ? folder.Path() + "/data" : folder.Path();
        sessionOptions.seed = options.seed;
        Scenes::GameSession session(sessionOptions);
        out << "undercut demo: seed " << session.Seed() << ", a fresh save at " << session.SavePath()
            << (folder.Owned() ? " (removed afterwards)" : "") << "\n";
        Demo demo(session, options.frameTime, out);
        ok = demo.Run();
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleEnabled(consoleWas);
    for (const std::string& e : errors) err << "undercut: error logged: " << e << "\n";
    // A demo that ran to its end still fails if an error was logged on the way.
    return ok && errors.empty() ? 0 : 1;
}

}  // namespace undercut
