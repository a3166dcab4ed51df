#pragma once
// PublisherSdk: our own layer in place of the publisher's SDK. The game sends it level events and asks
// it for interstitial adverts by placement; the SDK alone decides whether an advert is shown, keeping
// its own minimum interval between shown interstitials (unless a request asks to ignore it).
//
// What happens to an event is the backend's business. The default backend appends every event and
// every interstitial request as one JSON line to an analytics log beside the save file and shows no
// advert; a real SDK plugs in as another IPublisherBackend.
//
// Process-wide, main thread only. The interval runs on the unscaled game clock of the current scene,
// so a headless run on a fixed frame time sees the same decisions every time.

#include <memory>
#include <string>

namespace Vorlo::Services {

class IPublisherBackend {
public:
    virtual ~IPublisherBackend() = default;

    virtual void LevelStart(int level, const std::string& detail1, const std::string& detail2) = 0;
    virtual void LevelComplete(int level, const std::string& detail1, const std::string& detail2) = 0;
    virtual void LevelFail(int level, const std::string& detail1, const std::string& detail2) = 0;
    // A request the interval lets through: shows an advert if one is ready; true when one was shown.
    virtual bool ShowInterstitial(const std::string& placement, bool ignoredInterval) = 0;
    // A request the interval held back; `secondsLeft` until one may be shown again.
    virtual void InterstitialHeldBack(const std::string& placement, double secondsLeft) = 0;
};

// The default backend: one JSON object per line in the analytics log, no adverts.
//   {"time":0.0,"event":"level_start","level":0,"detail1":"","detail2":""}
//   {"time":65.5,"event":"interstitial","placement":"race_end","ignore_interval":false,"shown":false}
//   {"time":70.0,"event":"interstitial_held_back","placement":"pit_exit","seconds_left":25.5}
// "time" is the unscaled game time in seconds.
class AnalyticsLogBackend : public IPublisherBackend {
public:
    // The log's file name, placed beside the save file (persistent data path, separator, name).
    static constexpr const char* kFileName = "analytics.jsonl";
    // The log's full path for the persistent data path of this moment.
    static std::string LogPath();

    void LevelStart(int level, const std::string& detail1, const std::string& detail2) override;
    void LevelComplete(int level, const std::string& detail1, const std::string& detail2) override;
    void LevelFail(int level, const std::string& detail1, const std::string& detail2) override;
    bool ShowInterstitial(const std::string& placement, bool ignoredInterval) override;
    void InterstitialHeldBack(const std::string& placement, double secondsLeft) override;

private:
    void Append(const std::string& line);
    bool _reportedFailure = false;
};

class PublisherSdk {
public:
    static constexpr double kDefaultMinInterstitialInterval = 30.0;

    static void LevelStart(int level, const std::string& detail1 = "", const std::string& detail2 = "");
    static void LevelComplete(int level, const std::string& detail1 = "", const std::string& detail2 = "");
    static void LevelFail(int level, const std::string& detail1 = "", const std::string& detail2 = "");
    // Asks for an interstitial at `placement`. With `ignoreInterval` off, a request within the minimum
    // interval after the last shown advert is held back. The game never waits for the outcome.
    static void ShowInterstitial(const std::string& placement, bool ignoreInterval = false);

    // The backend in use (the analytics log unless replaced). Null restores the default.
    static IPublisherBackend& Backend();
    static void SetBackend(std::unique_ptr<IPublisherBackend> backend);

    static double MinInterstitialInterval();
    static void SetMinInterstitialInterval(double seconds);
    // Forgets when the last advert was shown (a new session).
    static void ResetInterval();
};

}  // namespace Vorlo::Services
