/*
 * Checks which pulses get through to the haptics backend and to recorders, using the static
 * Haptics switch and backend slot that the tests share.
 */
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/HapticsRecorder.h"

using namespace engine;

namespace {

class CountingBackend : public HapticsBackend {
public:
    // Points at the test's own counter, because the backend itself is handed over to Haptics.
    int* count;
    explicit CountingBackend(int* c) : count(c) {}
    void Pulse(HapticType) override { ++*count; }
};

}  // namespace

TEST(Haptics, TheSwitchDropsPulsesBeforeTheyReachTheDevice) {
    int deviceCount = 0;
    auto previous = Haptics::SetBackend(std::make_unique<CountingBackend>(&deviceCount));
    HapticsRecorder rec;

    Haptics::Pulse(HapticType::Medium);
    Haptics::Pulse(HapticType::Heavy);
    Haptics::SetEnabled(false);
    // Sent while switched off: it counts as suppressed, leaving three of the four pulses delivered
    // and one Heavy of two.
    Haptics::Pulse(HapticType::Heavy);
    Haptics::SetEnabled(true);
    Haptics::Pulse(HapticType::Medium);

    EXPECT_EQ(rec.Pulses(), (std::vector<HapticType>{HapticType::Medium, HapticType::Heavy, HapticType::Medium}));
    EXPECT_EQ(rec.Count(HapticType::Heavy), 1u);
    EXPECT_EQ(rec.Suppressed(), 1u);
    EXPECT_EQ(deviceCount, 3);
    // Puts the old backend back before deviceCount, which the counting one points to, goes out of
    // scope.
    Haptics::SetBackend(std::move(previous));
}

TEST(Haptics, ARecorderSeesOnlyItsOwnLifetime) {
    Haptics::Pulse(HapticType::Heavy);  // before: nobody records it
    HapticsRecorder outer;
    {
        HapticsRecorder inner;
        Haptics::Pulse(HapticType::Medium);
        EXPECT_EQ(inner.Count(), 1u);
    }
    Haptics::Pulse(HapticType::Medium);  // after the inner one is gone: no dangling recorder
    // One pulse while both recorders lived and one after the inner ended.
    EXPECT_EQ(outer.Count(HapticType::Medium), 2u);
    EXPECT_EQ(outer.Count(HapticType::Heavy), 0u);
}
