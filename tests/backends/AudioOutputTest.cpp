// Sound output through OpenAL: silent and quiet in the log with no device, audible through OpenAL
// Soft's wave writer, and the clips that the build synthesises. OpenAL reads its configuration once
// per process, so each configuration runs in a child process (the DISABLED_ suites).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BackendSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/WavFile.h"
#include "engine/backends/audio/OpenAlAudio.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace backendtest;

namespace {

std::shared_ptr<AudioClip> Tone(double seconds, float hz) {
    auto data = std::make_shared<AudioData>();
    data->sampleRate = 22050;
    for (int i = 0; i < int(seconds * 22050); ++i)
        data->samples.push_back(int16_t(12000.0 * std::sin(2.0 * 3.14159265 * hz * i / 22050.0)));
    return std::make_shared<AudioClip>("tone", data);
}

TEST(OpenAlAudio, WithoutADeviceItIsSilentAndQuiet) {
    RunChildTests("DISABLED_NoDevice.*", {"ALSOFT_DRIVERS=nothing-here"}, false);
}

TEST(OpenAlAudio, PlaysThroughTheDevice) {
    std::string conf = TempPath("openal-wave.conf"), wav = TempPath("openal-out.wav");
    std::filesystem::remove(wav);
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
    RunChildTests("DISABLED_WaveDevice.*", {"ALSOFT_CONF=" + conf, "UNDERCUT_WAVE_OUT=" + wav}, false);
}

TEST(DISABLED_NoDevice, EveryCallIsHarmless) {
    LogCapture log;
    audio::OpenAlAudio out;
    EXPECT_FALSE(out.HasDevice());
    auto clip = Tone(0.2, 440.0f);
    out.StartVoice(1, *clip, VoiceParams{});
    out.UpdateVoice(1, VoiceParams{0.5f, 1.2f, true});
    out.StopVoice(1);
    out.StopVoice(1);
    out.SetListenerVolume(0.0f);
    out.EndFrame();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Contains("plays silently"));
}

TEST(DISABLED_WaveDevice, AVoiceIsHeard) {
    const char* path = std::getenv("UNDERCUT_WAVE_OUT");
    ASSERT_NE(path, nullptr);
    {
        audio::OpenAlAudio out;
        ASSERT_TRUE(out.HasDevice()) << "OpenAL Soft's wave writer did not open";
        auto clip = Tone(0.4, 440.0f);
        out.StartVoice(7, *clip, VoiceParams{1.0f, 1.0f, false});
        EXPECT_EQ(out.PlayingVoices(), 1u);
        // A voice held at pitch 0 and a stopped one make no trouble while the first one plays.
        out.StartVoice(8, *clip, VoiceParams{1.0f, 0.0f, true});
        out.StopVoice(8);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        out.StopVoice(7);
        EXPECT_EQ(out.PlayingVoices(), 0u);
    }
    WavResult r = LoadWav(path);
    ASSERT_TRUE(r) << r.error;
    double sum = 0.0;
    for (int16_t s : r.data->samples) sum += double(s) * double(s);
    double rms = std::sqrt(sum / double(std::max<size_t>(r.data->samples.size(), 1)));
    EXPECT_GT(rms, 300.0) << "the output is silent";
}

// The build's sox script made every clip the game plays.
TEST(GeneratedSounds, EveryClipIsThereAndAudible) {
#ifdef UNDERCUT_ASSET_DIR
    std::filesystem::path dir = std::filesystem::path(UNDERCUT_ASSET_DIR) / "sounds";
#else
    std::filesystem::path dir;
#endif
    // A clip ships as Ogg Vorbis or as WAVE; the game reads either.
    auto file = [&dir](const std::string& name) {
        const std::filesystem::path ogg = dir / (name + ".ogg");
        return std::filesystem::exists(ogg) ? ogg : dir / (name + ".wav");
    };
    if (!std::filesystem::exists(file("click"))) GTEST_SKIP() << "no clips: sox is not installed";
    const char* clips[] = {"click",       "red_light",       "green_light",      "finish",  "pit_work",
                           "engine_idle", "engine_speed_up", "engine_slow_down", "knockout"};
    for (const char* name : clips) {
        WavResult r = LoadSound(file(name).string());
        ASSERT_TRUE(r) << r.error;
        EXPECT_GT(r.data->Length(), 0.02) << name;
        EXPECT_LT(r.data->Length(), 3.0) << name;
        int peak = 0;
        for (int16_t s : r.data->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet";
        EXPECT_LT(peak, 32700) << name << " clips";
    }
}

// The engine loops must not click where they wrap round.
TEST(GeneratedSounds, EngineLoopsJoinSeamlessly) {
#ifdef UNDERCUT_ASSET_DIR
    std::filesystem::path dir = std::filesystem::path(UNDERCUT_ASSET_DIR) / "sounds";
#else
    std::filesystem::path dir;
#endif
    if (!std::filesystem::exists(dir / "engine_idle.wav")) GTEST_SKIP() << "no clips: sox is not installed";
    for (const char* name : {"engine_idle", "engine_speed_up", "engine_slow_down"}) {
        WavResult r = LoadWav((dir / (std::string(name) + ".wav")).string());
        ASSERT_TRUE(r) << r.error;
        const auto& s = r.data->samples;
        ASSERT_GT(s.size(), 100u);
        // The step across the join is no bigger than the steps inside the clip.
        int biggest = 0;
        for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::abs(int(s[i]) - int(s[i - 1])));
        int join = std::abs(int(s.front()) - int(s.back()));
        EXPECT_LE(join, biggest + 64) << name;
    }
}

}  // namespace
