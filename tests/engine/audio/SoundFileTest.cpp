// Sound files of both kinds the game ships, told apart by their content: Ogg Vorbis decoded whole, a
// WAVE read as before, and a clear message for anything else.
#include "engine/audio/SoundFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

using namespace engine;

namespace {

std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A quarter of a second of a 440 Hz tone at 8000 Hz, as sox writes it; empty without sox.
std::vector<uint8_t> MadeBySox(const std::string& ext) {
    const auto path = std::filesystem::temp_directory_path() / ("undercut_sound_test." + ext);
    const std::string cmd =
        "sox -q -n -r 8000 -c 1 -b 16 '" + path.string() + "' synth 0.25 sine 440 vol 0.5 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    auto bytes = Bytes(path);
    std::filesystem::remove(path);
    return bytes;
}

TEST(SoundFile, AnOggVorbisStreamDecodesToItsLengthAndRate) {
    const std::vector<uint8_t> ogg = MadeBySox("ogg");
    if (ogg.empty()) GTEST_SKIP() << "sox with Vorbis is not installed";
    // Named as a WAVE: the content decides.
    WavResult r = ParseSound(ogg, "tone.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.data->sampleRate, 8000);
    EXPECT_EQ(r.data->channels, 1);
    EXPECT_NEAR(r.data->Length(), 0.25, 0.01);
    int peak = 0;
    for (int16_t s : r.data->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 20000);
}

TEST(SoundFile, AWaveIsReadByItsContentWhateverItsName) {
    const std::vector<uint8_t> wav = MadeBySox("wav");
    if (wav.empty()) GTEST_SKIP() << "sox is not installed";
    WavResult r = ParseSound(wav, "tone.ogg");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.data->FrameCount(), 2000u);
}

TEST(SoundFile, WhatCannotBeReadIsNamedAndNothingIsLoaded) {
    struct Row {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> brokenOgg{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    brokenOgg.resize(200, 0x5a);
    const Row rows[] = {
        {{'j', 'u', 'n', 'k', 0, 0, 0, 0, 0, 0, 0, 0}, "x.ogg: not a RIFF/WAVE file"},
        {brokenOgg, "x.ogg: not a readable Ogg Vorbis stream"},
        {{}, "x.ogg: not a RIFF/WAVE file"},
    };
    for (const Row& row : rows) {
        WavResult r = ParseSound(row.bytes, "x.ogg");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, row.error);
    }
    EXPECT_EQ(ParseOggVorbis(std::vector<uint8_t>{'R', 'I', 'F', 'F'}, "y.ogg").error,
              "y.ogg: not an Ogg file");

    LogCapture log;
    EXPECT_EQ(LoadSoundClip("/nonexistent/finish.ogg", "finish"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/finish.ogg: cannot be opened"));
}

}  // namespace
