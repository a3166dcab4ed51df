// A paused game is silent: the output hears volume 0 while the scene is paused and the player's
// volume again on the resume, and the player's setting itself is never changed by the pause.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
std::vector<float> HeardVolumes(const AudioRecorder& r) {
    std::vector<float> out;
    for (const AudioEvent& e : r.Events())
        if (e.kind == AudioEvent::Kind::ListenerVolume) out.push_back(e.volume);
    return out;
}
}  // namespace

TEST(PauseSilence, APausedSceneIsSilentAndTheResumeBringsThePlayersVolumeBack) {
    Scene scene;
    AudioRecorder recorder;
    auto& source = scene.CreateGameObject("engine").AddComponent<AudioSource>();
    source.SetClip(std::make_shared<AudioClip>("loop", 2.0));
    source.SetLoop(true);
    source.Play();
    AudioListener::SetVolume(0.6f);
    scene.Step(1.0f / 60.0f);
    recorder.Clear();

    scene.SetPaused(true);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(HeardVolumes(recorder), std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f) << "the player's setting stays";

    // The player turns the sound off and on again in the pause menu: nothing is heard meanwhile.
    AudioListener::SetVolume(0.0f);
    AudioListener::SetVolume(1.0f);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(HeardVolumes(recorder), std::vector<float>{0.0f});

    scene.SetPaused(false);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(HeardVolumes(recorder), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(source.IsPlaying()) << "the pause stops no sound, it silences them";
    AudioListener::SetVolume(1.0f);
}
