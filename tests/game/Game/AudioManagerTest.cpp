// The interface sounds: a small pool of sources that drops what it cannot play, clicks at a random
// pitch and the other effects at 1, the player's saved sound setting applied when the manager is made,
// and the race's random draws left alone by the clicks.
#include "game/Game/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test has a save directory of its own: the manager reads the saved sound setting.
class AudioManagerTest : public testsupport::SaveDirTest {
protected:
    ~AudioManagerTest() override { engine::AudioListener::SetVolume(1.0f); }

    // A manager with `sources` sources and a clip of `length` seconds for every effect.
    AudioManager& Make(int sources, double length = 0.5) {
        engine::Template t{"Audio", [&](engine::Scene& s) -> engine::GameObject& {
                               engine::GameObject& g = s.CreateGameObject("Audio");
                               for (int i = 0; i < sources; ++i) g.AddComponent<engine::AudioSource>();
                               auto& m = g.AddComponent<AudioManager>();
                               std::vector<std::pair<FXType, engine::AudioClipPtr>> rows;
                               for (FXType fx : {FXType::Click, FXType::Finish, FXType::RedLight,
                                                 FXType::GreenLight, FXType::PitWork})
                                   rows.emplace_back(fx, std::make_shared<engine::AudioClip>(
                                                             std::string(ToString(fx)), length));
                               m.Clips.Load(rows);
                               return g;
                           }};
        return *scene.Instantiate(t).GetComponent<AudioManager>();
    }

    engine::Scene scene;
    engine::AudioRecorder recorder;
};

TEST_F(AudioManagerTest, TwoSourcesPlayTwoOfThreeTapsInOneFrameAndDropTheThird) {
    AudioManager& audio = Make(2);
    ASSERT_EQ(audio.Sources().size(), 2u);
    audio.PlayFX(FXType::Click, true);
    audio.PlayFX(FXType::Click, true);
    audio.PlayFX(FXType::Click, true);
    scene.Step(kDt);
    EXPECT_EQ(recorder.StartedClips(), (std::vector<std::string>{"Click", "Click"}));

    // A source is free again once its sound has ended.
    recorder.Clear();
    scene.StepSeconds(1.0, kDt);
    audio.PlayFX(FXType::Finish, false);
    scene.Step(kDt);
    EXPECT_EQ(recorder.StartedClips(), std::vector<std::string>{"Finish"});
}

TEST_F(AudioManagerTest, ClicksTakeAPitchFrom075To125AndTheOtherEffectsPlayAt1) {
    AudioManager& audio = Make(1, 0.01);
    std::set<float> pitches;
    for (int i = 0; i < 200; ++i) {
        audio.PlayFX(FXType::Click, true);
        scene.StepSeconds(0.05, kDt);
    }
    for (const engine::AudioEvent& e : recorder.Started()) {
        EXPECT_GE(e.params.pitch, 0.75f);
        EXPECT_LE(e.params.pitch, 1.25f);
        pitches.insert(e.params.pitch);
    }
    ASSERT_EQ(recorder.Started().size(), 200u);
    EXPECT_GT(pitches.size(), 150u) << "the pitch is drawn anew for every click";
    float lo = 2.0f, hi = 0.0f;
    for (float p : pitches) lo = std::min(lo, p), hi = std::max(hi, p);
    EXPECT_LT(lo, 0.8f);
    EXPECT_GT(hi, 1.2f);

    // The same source, last used for a pitched click, plays the others at exactly 1.
    for (FXType fx : {FXType::Finish, FXType::RedLight, FXType::GreenLight}) {
        recorder.Clear();
        audio.PlayFX(fx, false);
        scene.StepSeconds(0.05, kDt);
        ASSERT_EQ(recorder.Started().size(), 1u) << ToString(fx);
        EXPECT_EQ(recorder.Started()[0].params.pitch, 1.0f) << ToString(fx);
        audio.PlayFX(FXType::Click, true);
        scene.StepSeconds(0.05, kDt);
    }
}

TEST_F(AudioManagerTest, ClicksLeaveTheGamesRandomDrawsAlone) {
    AudioManager& audio = Make(4, 0.01);
    engine::Random::InitState(42);
    const float first = engine::Random::Value();
    engine::Random::InitState(42);
    for (int i = 0; i < 10; ++i) audio.PlayFX(FXType::Click, true);
    EXPECT_EQ(engine::Random::Value(), first);
}

TEST_F(AudioManagerTest, AManagerMadeAfterTheSoundWasSwitchedOffStartsSilent) {
    struct Row {
        const char* saved;  // nullptr: never saved
        float volume;
    };
    for (Row r : {Row{"false", 0.0f}, Row{"true", 1.0f}, Row{nullptr, 0.5f}}) {
        engine::Scene fresh;
        auto& store = Vorlo::Data::VorloDataManager::Instance();
        store.DeleteSave();
        if (r.saved) store.SetObject(AudioManager::kSoundKey, std::string(r.saved) == "true");
        engine::AudioListener::SetVolume(0.5f);
        fresh.CreateGameObject("Audio").AddComponent<AudioManager>();
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), r.volume)
            << (r.saved ? r.saved : "never saved: the volume is left as it is");
        EXPECT_EQ(store.HasKey(AudioManager::kSoundKey), r.saved != nullptr) << "the manager writes nothing";
    }
}

TEST_F(AudioManagerTest, TheGamesManagerHasAClipForEveryEffect) {
    AudioManager& audio = Scenes::BuildAudioManager(scene, 3);
    EXPECT_EQ(audio.Sources().size(), 3u);
    for (FXType fx : {FXType::Click, FXType::Finish, FXType::RedLight, FXType::GreenLight, FXType::PitWork}) {
        ASSERT_TRUE(audio.Clips.ContainsKey(fx)) << ToString(fx);
        EXPECT_GT(audio.Clips[fx]->Length(), 0.0) << ToString(fx);
    }
    // Where the build made the clips, the manager plays them, not silent stand-ins.
    if (engine::FindAsset("sounds/click.ogg").empty() && engine::FindAsset("sounds/click.wav").empty())
        GTEST_SKIP() << "no generated clips in this build";
    for (FXType fx : {FXType::Click, FXType::Finish, FXType::RedLight, FXType::GreenLight, FXType::PitWork})
        EXPECT_NE(audio.Clips[fx]->Data(), nullptr) << ToString(fx);
}

}  // namespace
