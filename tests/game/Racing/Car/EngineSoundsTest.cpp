// The engine sounds of a race as the player hears them: a whole field mixed on the grid and in the
// pack after the start, each voice at the gain and pitch the audio model sends, summed sample by
// sample (the mix must never clip, and the engines must stay clearly audible); and the qualifying
// car's engine, heard while it drives its lap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/spline/SplineFollower.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/RaceWorld.h"

namespace {

// An output that mixes in software what the audio model plays: Render(seconds) adds that much
// sound and remembers the loudest sample of the mix (1 is full scale).
class Mixdown : public engine::AudioBackend {
public:
    static constexpr int kRate = 22050;

    void StartVoice(engine::VoiceId id, const engine::AudioClip& clip,
                    const engine::VoiceParams& params) override {
        voices_[id] = Voice{clip.Data(), params, 0.0};
    }
    void UpdateVoice(engine::VoiceId id, const engine::VoiceParams& params) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
    }
    void StopVoice(engine::VoiceId id) override { voices_.erase(id); }
    void SetListenerVolume(float volume) override { listener_ = volume; }

    void Render(double seconds) {
        const int samples = int(std::lround(seconds * kRate));
        for (int s = 0; s < samples; ++s) {
            double sum = 0.0;
            for (auto it = voices_.begin(); it != voices_.end();) {
                Voice& v = it->second;
                if (!v.data || v.data->samples.empty()) {
                    ++it;
                    continue;
                }
                const size_t frames = v.data->FrameCount();
                const double at = v.position;
                const size_t i = size_t(at);
                if (i >= frames) {
                    it = v.params.loop ? (v.position = std::fmod(at, double(frames)), it) : voices_.erase(it);
                    continue;
                }
                const double frac = at - double(i);
                const size_t ch = size_t(v.data->channels);
                const double a = v.data->samples[i * ch] / 32768.0;
                const double b = v.data->samples[std::min(i + 1, frames - 1) * ch] / 32768.0;
                sum += (a + (b - a) * frac) * std::clamp(v.params.gain, 0.0f, 1.0f);
                v.position += std::abs(v.params.pitch) * double(v.data->sampleRate) / kRate;
                ++it;
            }
            sum *= listener_;
            peak_ = std::max(peak_, std::abs(sum));
            sumSquares_ += sum * sum;
            ++count_;
        }
    }
    double Peak() const { return peak_; }
    double Rms() const { return count_ ? std::sqrt(sumSquares_ / double(count_)) : 0.0; }
    void ResetMeters() { peak_ = sumSquares_ = 0.0, count_ = 0; }
    size_t Voices() const { return voices_.size(); }

private:
    struct Voice {
        const engine::AudioData* data;
        engine::VoiceParams params;
        double position;  // frames into the clip
    };
    std::map<engine::VoiceId, Voice> voices_;
    float listener_ = 1.0f;
    double peak_ = 0.0, sumSquares_ = 0.0;
    long count_ = 0;
};

class EngineMix : public ::testing::Test {
protected:
    void SetUp() override {
        auto out = std::make_unique<Mixdown>();
        mix = out.get();
        previous = engine::Audio::SetBackend(std::move(out));
    }
    void TearDown() override {
        world.reset();
        engine::Audio::SetBackend(std::move(previous));
    }
    // Steps the race for `seconds`, mixing every frame's sound.
    void Play(double seconds) {
        for (double t = 0.0; t < seconds; t += racetest::RaceWorld::kDt) {
            world->Step();
            mix->Render(racetest::RaceWorld::kDt);
        }
    }

    Mixdown* mix = nullptr;
    std::unique_ptr<engine::AudioBackend> previous;
    std::unique_ptr<racetest::RaceWorld> world;
};

TEST_F(EngineMix, TenCarsOnTheGridAndInThePackNeverClipAndThePlayersEngineStaysAudible) {
    // The grid order and every engine's pitch are drawn at random: a fixed draw.
    engine::Random::InitState(7);
    world = std::make_unique<racetest::RaceWorld>(racetest::RaceCopy("Saltmarsh Sprint", 2, 10));
    world->Step();
    auto* sounds = world->player().GetComponentInChildren<Racing::Car::CarSoundManager>(true);
    ASSERT_NE(sounds, nullptr);
    if (!sounds->_idle || !sounds->_idle->Data()) GTEST_SKIP() << "no engine clips: sox is not installed";

    ASSERT_TRUE(world->StepUntil([&] { return world->grid()->IsShown(); }, 120.0));
    world->PressStart();
    Play(2.5);  // the start lights: ten engines idling on the grid
    EXPECT_GE(mix->Voices(), 10u);
    const double gridPeak = mix->Peak();
    mix->ResetMeters();
    Play(12.0);  // away from the grid and into the first bends as a pack
    const double packPeak = mix->Peak(), packRms = mix->Rms();
    RecordProperty("grid_peak", std::to_string(gridPeak));
    RecordProperty("pack_peak", std::to_string(packPeak));
    std::printf("engine mix: grid peak %.3f, pack peak %.3f, pack rms %.3f of full scale\n", gridPeak,
                packPeak, packRms);
    EXPECT_LT(gridPeak, 1.0) << "the grid clips";
    EXPECT_LT(packPeak, 1.0) << "the pack clips";
    EXPECT_GT(packRms, 0.03) << "the engines are barely audible";
}

TEST_F(EngineMix, TheQualifyingCarIsHeardOnlyWhileItDrivesItsLap) {
    world = std::make_unique<racetest::RaceWorld>(racetest::RaceCopy("Saltmarsh Sprint", 2, 3));
    world->Step();
    engine::SplineFollower& quali = *world->installer->QualiCar;
    auto* engineSound = quali.GetComponent<engine::AudioSource>();
    ASSERT_NE(engineSound, nullptr);
    ASSERT_TRUE(engineSound->Clip());
    EXPECT_EQ(engineSound->Clip()->Name(), "engine_speed_up");
    EXPECT_TRUE(engineSound->IsClipPlaying());
    EXPECT_EQ(engineSound->CurrentGain(), 0.0f) << "silent while it stands before the lap";

    ASSERT_TRUE(world->StepUntil([&] { return quali.IsFollowing(); }, 2.0));
    world->Step();
    EXPECT_GT(engineSound->CurrentGain(), 0.0f) << "heard while it drives";
    ASSERT_TRUE(world->StepUntil([&] { return world->grid()->IsShown(); }, 120.0));
    world->Step();
    EXPECT_EQ(engineSound->CurrentGain(), 0.0f) << "silent once it has stopped";
}

}  // namespace
