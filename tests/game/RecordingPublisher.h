/*
 * Swaps a recording backend into the static publisher SDK, so that a test can check which level
 * and advert events reached it and in what order. The constructor installs a nested backend that
 * writes into the public list, and the destructor removes it and puts the interval settings back.
 * As the SDK holds one backend for everyone, two of these objects should not be alive at once.
 */
#pragma once
// A publisher backend for tests: records every call as a short line ("level_start 0",
// "interstitial race_end"), and shows an advert whenever asked if `showsAdverts` is set. Installed for
// the lifetime of the object; the default backend comes back after.

#include <string>
#include <vector>

#include "game/Vorlo/Services/PublisherSdk.h"

namespace testsupport {

class RecordingPublisher {
public:
    RecordingPublisher() {
        auto backend = std::make_unique<Backend>(*this);
        Vorlo::Services::PublisherSdk::SetBackend(std::move(backend));
        Vorlo::Services::PublisherSdk::ResetInterval();
    }
    // This body runs before the members are destroyed, so the backend is replaced while the list
    // it writes to still exists. The minimum interval is set back in case a test changed it.
    ~RecordingPublisher() {
        Vorlo::Services::PublisherSdk::SetBackend(nullptr);
        Vorlo::Services::PublisherSdk::ResetInterval();
        Vorlo::Services::PublisherSdk::SetMinInterstitialInterval(
            Vorlo::Services::PublisherSdk::kDefaultMinInterstitialInterval);
    }
    // The installed backend refers to this one object, and a copy's destructor would uninstall it
    // early.
    RecordingPublisher(const RecordingPublisher&) = delete;
    RecordingPublisher& operator=(const RecordingPublisher&) = delete;

    std::vector<std::string> calls;
    // Read at each request, so a test may change it midway.
    bool showsAdverts = false;

private:
    class Backend : public Vorlo::Services::IPublisherBackend {
    public:
        explicit Backend(RecordingPublisher& r) : r_(r) {}
        void LevelStart(int level, const std::string& d1, const std::string& d2) override {
            r_.calls.push_back("level_start " + std::to_string(level) + Details(d1, d2));
        }
        void LevelComplete(int level, const std::string& d1, const std::string& d2) override {
            r_.calls.push_back("level_complete " + std::to_string(level) + Details(d1, d2));
        }
        void LevelFail(int level, const std::string& d1, const std::string& d2) override {
            r_.calls.push_back("level_fail " + std::to_string(level) + Details(d1, d2));
        }
        bool ShowInterstitial(const std::string& placement, bool ignoredInterval) override {
            // Recorded before the answer is given, so a refused advert is listed too.
            r_.calls.push_back("interstitial " + placement + (ignoredInterval ? " ignoring interval" : ""));
            return r_.showsAdverts;
        }
        void InterstitialHeldBack(const std::string& placement, double) override {
            r_.calls.push_back("held back " + placement);
        }

    private:
        // Adds nothing when both details are empty. If only one is, the bar stays to show which:
        // "a" and "" give " [a|]".
        static std::string Details(const std::string& d1, const std::string& d2) {
            return d1.empty() && d2.empty() ? "" : " [" + d1 + "|" + d2 + "]";
        }
        RecordingPublisher& r_;
    };
};

}  // namespace testsupport
