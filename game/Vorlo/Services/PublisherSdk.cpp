/*
 * Passes level events straight to the current backend and puts interstitial requests through a
 * minimum interval first. The backend, the interval and the time of the last shown advert sit in
 * one process-wide state. The default backend turns each call into a compact JSON line and appends
 * it to the log file. Because it reports that no advert was shown, it never starts the interval
 * itself.
 */
#include "game/Vorlo/Services/PublisherSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/Vorlo/Data/FileDataSource.h"
#include "game/Vorlo/Data/JsonValue.h"

namespace Vorlo::Services {

using Vorlo::Data::Json;

namespace {

struct SdkState {
    std::unique_ptr<IPublisherBackend> backend;
    double minInterval = PublisherSdk::kDefaultMinInterstitialInterval;
    // Empty until a backend reports an advert as shown; while empty, no request is held back.
    std::optional<double> lastShown;
};

SdkState& State() {
    // Built on first use, so it is ready however early the first call comes.
    static SdkState s;
    return s;
}

Json Line(const char* event) {
    Json j = Json::object();
    j["time"] = Vorlo::Data::JsonFloat(float(engine::Time::UnscaledNow()));
    j["event"] = event;
    return j;
}

Json LevelLine(const char* event, int level, const std::string& d1, const std::string& d2) {
    Json j = Line(event);
    j["level"] = level;
    j["detail1"] = d1;
    j["detail2"] = d2;
    return j;
}

}  // namespace

std::string AnalyticsLogBackend::LogPath() {
    return Vorlo::Data::FileDataSource::PathFor(kFileName);
}

void AnalyticsLogBackend::Append(const std::string& line) {
    const std::string path = LogPath();
    std::string text = line + "\n";
    // The file is opened afresh for each line, so a log removed during a run is created again by
    // the next event.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // Saved at once, before a later call can change errno; it has meaning only when the open
    // failed.
    int err = errno;
    if (ok) {
        // One write call per line: with O_APPEND the line lands whole at the end.
        ssize_t n = ::write(fd, text.data(), text.size());
        ok = n == ssize_t(text.size());
        // A short write sets no errno, so it is reported as a full disk. The value is taken before
        // close, which may change errno.
        err = n < 0 ? errno : ENOSPC;
        ::close(fd);
    }
    if (!ok && !_reportedFailure) {
        // Analytics never stop the game; say it once per run.
        _reportedFailure = true;
        engine::Log::Error("Could not append to the analytics log \"" + path + "\": " + std::strerror(err));
    }
}

void AnalyticsLogBackend::LevelStart(int level, const std::string& d1, const std::string& d2) {
    Append(Vorlo::Data::DumpCompact(LevelLine("level_start", level, d1, d2)));
}
void AnalyticsLogBackend::LevelComplete(int level, const std::string& d1, const std::string& d2) {
    Append(Vorlo::Data::DumpCompact(LevelLine("level_complete", level, d1, d2)));
}
void AnalyticsLogBackend::LevelFail(int level, const std::string& d1, const std::string& d2) {
    Append(Vorlo::Data::DumpCompact(LevelLine("level_fail", level, d1, d2)));
}

bool AnalyticsLogBackend::ShowInterstitial(const std::string& placement, bool ignoredInterval) {
    Json j = Line("interstitial");
    j["placement"] = placement;
    j["ignore_interval"] = ignoredInterval;
    j["shown"] = false;  // no advert network behind this backend
    Append(Vorlo::Data::DumpCompact(j));
    // False tells PublisherSdk not to record a shown advert, so this request does not delay the
    // next one.
    return false;
}

void AnalyticsLogBackend::InterstitialHeldBack(const std::string& placement, double secondsLeft) {
    Json j = Line("interstitial_held_back");
    j["placement"] = placement;
    j["seconds_left"] = Vorlo::Data::JsonFloat(float(secondsLeft));
    Append(Vorlo::Data::DumpCompact(j));
}

IPublisherBackend& PublisherSdk::Backend() {
    auto& s = State();
    // Created on demand, which is also how setting a null backend brings the default back.
    if (!s.backend) s.backend = std::make_unique<AnalyticsLogBackend>();
    return *s.backend;
}

void PublisherSdk::SetBackend(std::unique_ptr<IPublisherBackend> backend) {
    // The old backend is destroyed here, so references obtained from Backend() must not be kept
    // across this call. The interval and the last shown time carry over to the new one.
    State().backend = std::move(backend);
}

void PublisherSdk::LevelStart(int level, const std::string& d1, const std::string& d2) {
    Backend().LevelStart(level, d1, d2);
}
void PublisherSdk::LevelComplete(int level, const std::string& d1, const std::string& d2) {
    Backend().LevelComplete(level, d1, d2);
}
void PublisherSdk::LevelFail(int level, const std::string& d1, const std::string& d2) {
    Backend().LevelFail(level, d1, d2);
}

void PublisherSdk::ShowInterstitial(const std::string& placement, bool ignoreInterval) {
    auto& s = State();
    const double now = engine::Time::UnscaledNow();
    // A clock that went back (a new scene started its own) counts as a new session.
    if (s.lastShown && now < *s.lastShown) s.lastShown.reset();
    // With an interval of 30 and an advert shown at 60, a request at 64.5 is held back with 25.5
    // seconds left; one at 90 passes, since 30 is not less than 30.
    if (!ignoreInterval && s.lastShown && now - *s.lastShown < s.minInterval) {
        Backend().InterstitialHeldBack(placement, s.minInterval - (now - *s.lastShown));
        return;
    }
    // Only an advert really shown restarts the interval, and one that ignored the interval
    // restarts it too.
    if (Backend().ShowInterstitial(placement, ignoreInterval)) s.lastShown = now;
}

double PublisherSdk::MinInterstitialInterval() {
    return State().minInterval;
}
void PublisherSdk::SetMinInterstitialInterval(double seconds) {
    // Negative values become 0, and with 0 no request is held back.
    State().minInterval = seconds < 0 ? 0 : seconds;
}
void PublisherSdk::ResetInterval() {
    State().lastShown.reset();
}

}  // namespace Vorlo::Services
