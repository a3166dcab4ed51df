/*
 * Steps one AudioSource through a scene in fixed frames of 1/60 s and checks when it falls silent,
 * which voices it holds and what gain it works out. Sound lengths are therefore counted in whole
 * frames, 60 for a one-second clip at pitch 1. The tests read the source's own answers and, for
 * starts, stops and volumes, the events gathered by the AudioRecorder in the fixture. The scene
 * and the recorder are new for each test, but the listener and the time scale are static, so
 * whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    Scene scene;
    AudioRecorder recorder;
    // Needs the scene, so it must stay declared below it: members are initialised in the order of
    // their declaration.
    AudioSource& source = scene.CreateGameObject("speaker").AddComponent<AudioSource>();
    AudioClipPtr oneSecond = std::make_shared<AudioClip>("one second", 1.0);
    AudioClipPtr click = std::make_shared<AudioClip>("click", 0.1);

    ~AudioSourceTest() override {
        // The listener's volume and position outlive the scene, and a value left here would change
        // the gains in the next test.
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPosition(Vec3(0.0f));
    }

    // Frames stepped until the source stops playing (capped).
    int FramesUntilSilent(int cap = 1000) {
        int frames = 0;
        // Playing is tested before each step, so a source that is already silent gives 0. A
        // looping source ends only at the cap.
        while (source.IsPlaying() && frames < cap) {
            scene.Step(kDt);
            ++frames;
        }
        return frames;
    }
};

}  // namespace

// A pool of sources hands out the first one that is not playing, so a one-shot must stop counting as
// playing exactly when it would stop being heard: after its length divided by the pitch.
TEST_F(AudioSourceTest, IsPlayingEndsWhenAOneShotEndsWithPitchTakenIntoAccount) {
    struct Case {
        float pitch;
        int frames;
    };
    // The frames are 60 divided by the size of the pitch: 60 / 1.25 = 48 and 60 / 0.75 = 80. The
    // sign does not count, so -2 takes 30 frames as 2 does.
    const Case cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}, {1.25f, 48}, {0.75f, 80}, {-2.0f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        source.SetPitch(c.pitch);
        source.PlayOneShot(oneSecond);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FALSE(source.IsClipPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
    }
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingChangesWhenTheSoundEnds) {
    source.PlayOneShot(oneSecond);
    scene.StepFrames(30);  // half of the clip at pitch 1
    source.SetPitch(0.5f);  // the other half now takes a second
    // An end fixed when the sound started would give 30 here. The half second left of the clip
    // takes 0.5 / 0.5 = 1 s instead.
    EXPECT_EQ(FramesUntilSilent(), 60);
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhileGameTimeIsFrozen) {
    Time::SetTimeScale(0.0f);
    source.PlayOneShot(oneSecond);
    EXPECT_EQ(FramesUntilSilent(), 60);
    // The time scale is global too. A failed EXPECT does not leave the test, so this line still
    // runs.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, OneShotsLayOverTheClipAndStopEndsBoth) {
    source.SetClip(oneSecond);
    source.Play();
    source.PlayOneShot(click);
    source.PlayOneShot(click, 2.0f);
    EXPECT_EQ(source.VoiceCount(), 3u);
    // 0.1 s is 6 frames, after which the clip's voice alone is left of the three.
    scene.StepFrames(6);  // the clicks are over
    EXPECT_EQ(source.VoiceCount(), 1u);
    EXPECT_TRUE(source.IsClipPlaying());
    EXPECT_EQ(source.Clip(), oneSecond);  // a one-shot does not replace the clip

    source.PlayOneShot(click);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Every voice started was stopped once.
    int starts = 0, stops = 0;
    for (auto& e : recorder.Events()) {
        starts += e.kind == AudioEvent::Kind::Start;
        stops += e.kind == AudioEvent::Kind::Stop;
    }
    // One start for the clip and three for the clicks. Two of the stops come from clicks that ran
    // out and two from Stop(), so a voice that ends by itself must be reported as well.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(stops, 4);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndALoopNeverEnds) {
    source.SetClip(oneSecond);
    source.Play();
    scene.StepFrames(30);
    EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-4);
    source.Play();
    EXPECT_EQ(source.PlaybackTime(), 0.0);
    EXPECT_EQ(source.VoiceCount(), 1u);

    source.SetLoop(true);
    scene.StepFrames(150);  // two and a half times round
    EXPECT_TRUE(source.IsClipPlaying());
    // 150 frames are 2.5 s, and the playback time wraps at the clip's length: 2.5 - 2 = 0.5.
    EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-3);

    // Ending the loop lets the current round finish rather than cutting it: the 0.5 s left are 30
    // frames.
    source.SetLoop(false);
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, SwitchingTheClipStopsTheOldOne) {
    auto idle = std::make_shared<AudioClip>("idle", 2.0);
    source.SetClip(oneSecond);
    source.Play();
    source.SetClip(idle);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Two starts for two calls of Play(): setting a clip stops the old one but does not start the
    // new one.
    EXPECT_EQ(recorder.StartedClips(), (std::vector<std::string>{"one second", "idle"}));
    source.SetClip(idle);  // the same clip again: plays on
    EXPECT_TRUE(source.IsClipPlaying());
}

TEST_F(AudioSourceTest, MuteAndListenerVolumeSilenceWithoutStopping) {
    source.SetVolume(0.8f);
    source.SetClip(oneSecond);
    source.Play();
    EXPECT_FLOAT_EQ(recorder.Started().at(0).params.gain, 0.8f);

    source.SetMute(true);
    AudioListener::SetVolume(0.0f);
    scene.Step(kDt);
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(recorder.Events().back().kind, AudioEvent::Kind::Update);
    EXPECT_EQ(recorder.Events().back().params.gain, 0.0f);
    bool sawVolume = false;
    // Each volume event overwrites the flag, so it is the last volume sent that has to be 0.
    for (auto& e : recorder.Events())
        if (e.kind == AudioEvent::Kind::ListenerVolume) sawVolume = e.volume == 0.0f;
    EXPECT_TRUE(sawVolume);
    // One of the 60 frames was stepped above. Muting leaves the clip running, so 59 remain.
    EXPECT_EQ(FramesUntilSilent(), 59);

    AudioListener::SetVolume(7.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(AudioSourceTest, ADisabledSourceStopsAndRefusesToPlay) {
    source.SetClip(oneSecond);
    source.Play();
    source.PlayOneShot(click);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());

    LogCapture log;
    source.Play();
    source.PlayOneShot(click);
    EXPECT_FALSE(source.IsPlaying());
    // Each refused call logs its own message, one for Play() and one for PlayOneShot().
    EXPECT_EQ(log.Count("cannot play while it is disabled"), 2);

    // With this set, enabling the source starts its clip without a call to Play().
    source.SetPlayOnAwake(true);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsClipPlaying());

    // The clip is playing again at this point, so removing its object must also stop the voice. Do
    // not use source below this line.
    scene.Destroy(source.gameObject());
    scene.Step(kDt);
    EXPECT_EQ(scene.System<AudioSystem>().SourceCount(), 0u);
    EXPECT_EQ(recorder.Events().back().kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioSourceTest, DistanceAttenuatesBySpatialBlend) {
    source.transform().SetPosition(Vec3(0, 0, 4));
    source.SetDistances(1.0f, 100.0f);
    EXPECT_FLOAT_EQ(source.CurrentGain(), 1.0f);  // 2D by default
    source.SetSpatialBlend(1.0f);
    // Gain is the minimum distance over the actual one, 1 / 4. Half a blend lies midway between
    // that and the 2D gain: (1 + 0.25) / 2 = 0.625.
    EXPECT_FLOAT_EQ(source.CurrentGain(), 0.25f);
    source.SetSpatialBlend(0.5f);
    EXPECT_FLOAT_EQ(source.CurrentGain(), 0.625f);
    source.SetSpatialBlend(1.0f);
    AudioListener::SetPosition(Vec3(0, 0, 3.5f));  // inside the minimum distance
    EXPECT_FLOAT_EQ(source.CurrentGain(), 1.0f);
    AudioListener::SetPosition(Vec3(0, 0, 1000.0f));  // beyond the maximum: no quieter than there
    // The distance is held at the maximum of 100, which gives 1 / 100.
    EXPECT_FLOAT_EQ(source.CurrentGain(), 0.01f);
}

TEST_F(AudioSourceTest, SettingsAreClampedToTheirRanges) {
    source.SetVolume(2.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetPitch(9.0f);
    EXPECT_EQ(source.Pitch(), 3.0f);
    // NaN fails every comparison, so a plain clamp to a range may let it through. It has to fall
    // back to the normal pitch.
    source.SetPitch(std::nanf(""));
    EXPECT_EQ(source.Pitch(), 1.0f);
    LogCapture log;
    source.PlayOneShot(nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    source.Play();  // no clip: nothing
    EXPECT_FALSE(source.IsPlaying());
}
