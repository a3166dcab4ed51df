/*
 * Builds small WAVE files in memory, spoils some of them, and checks the samples, length or error
 * that ParseWav gives for each. WavBuilder starts out as 16-bit mono PCM at 8000 Hz, and a test
 * changes just the fields it is about before calling Bytes(). The last test goes by way of the
 * disk instead, through LoadWavClip, which returns a clip or null and logs the reason.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A WAVE file in memory: a fmt chunk of the given format and a data chunk of raw sample bytes.
struct WavBuilder {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extensible = false;
    bool withFmt = true;
    bool withData = true;

    // WAVE numbers are little-endian, lowest byte first: 8000 is 0x1F40 and is written 40 1F 00
    // 00.
    static void Put32(std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    }
    static void Put16(std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> body;
        auto tag = [&](const char* t) { body.insert(body.end(), t, t + 4); };
        tag("WAVE");
        // An unknown chunk first, of odd size: readers must skip it and its pad byte.
        tag("LIST");
        // The size is 3 although four bytes follow, since the pad byte is not counted. A reader
        // that moved on by 3 would look for the next tag one byte early.
        Put32(body, 3);
        body.insert(body.end(), {1, 2, 3, 0});
        if (withFmt) {
            tag("fmt ");
            // The extensible form adds 24 bytes to the plain 16: the extension's size (2), the
            // valid bits (2), the channel mask (4) and the sub-format (16).
            Put32(body, extensible ? 40 : 16);
            Put16(body, extensible ? 0xFFFE : format);
            Put16(body, channels);
            Put32(body, rate);
            // Dividing last keeps widths that are not whole bytes exact here: 8000 * 1 * 12 / 8 =
            // 12000.
            Put32(body, rate * channels * bits / 8u);
            Put16(body, uint16_t(channels * bits / 8u));
            Put16(body, bits);
            if (extensible) {
                Put16(body, 22);
                Put16(body, bits);
                Put32(body, 0);
                // The real format code opens the 16-byte sub-format, as the field above holds only
                // the extensible mark. The other 14 bytes are zeros, so a reader must go by the
                // first two.
                Put16(body, format);
                for (int i = 0; i < 14; ++i) body.push_back(0);
            }
        }
        if (withData) {
            tag("data");
            Put32(body, uint32_t(data.size()));
            body.insert(body.end(), data.begin(), data.end());
        }
        std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
        // Counts from the "WAVE" tag on, without the "RIFF" tag and this size field.
        Put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

}  // namespace

TEST(WavFile, ReadsEveryPcmWidthAndFloatToTheSameSamples) {
    // Full scale positive, zero and full scale negative, in each encoding.
    struct Case {
        const char* name;
        uint16_t format, bits;
        std::vector<uint8_t> bytes;
        bool extensible;
    };
    float fp = 1.0f, fz = 0.0f, fn = -1.0f;
    std::vector<uint8_t> floats(12);
    // Copies the floats in the machine's own byte order, which is the file's order on a
    // little-endian machine.
    std::memcpy(floats.data(), &fp, 4);
    std::memcpy(floats.data() + 4, &fz, 4);
    std::memcpy(floats.data() + 8, &fn, 4);
    // 8-bit samples are unsigned with 128 as silence, so 255 and 1 are the two ends. The wider
    // ones are signed: 01 80 is 0x8001, or -32767.
    const Case cases[] = {
        {"8-bit", 1, 8, {255, 128, 1}, false},
        {"16-bit", 1, 16, {0xFF, 0x7F, 0, 0, 0x01, 0x80}, false},
        {"24-bit", 1, 24, {0xFF, 0xFF, 0x7F, 0, 0, 0, 0x00, 0x01, 0x80}, false},
        {"32-bit", 1, 32, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0x01, 0x80}, false},
        {"float", 3, 32, floats, false},
        {"extensible 16-bit", 1, 16, {0xFF, 0x7F, 0, 0, 0x01, 0x80}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavBuilder b;
        b.format = c.format;
        b.bits = c.bits;
        b.data = c.bytes;
        b.extensible = c.extensible;
        auto bytes = b.Bytes();
        WavResult r = ParseWav(bytes, "test.wav");
        // Ends the whole test on a failure, because the lines below read r.data.
        ASSERT_TRUE(r) << r.error;
        ASSERT_EQ(r.data->samples.size(), 3u);
        // The bound is set by the coarsest encoding: (255 - 128) * 256 = 32512.
        EXPECT_GE(r.data->samples[0], 32512);
        EXPECT_EQ(r.data->samples[1], 0);
        EXPECT_LE(r.data->samples[2], -32512);
    }
}

TEST(WavFile, LengthFollowsFramesAndRate) {
    WavBuilder b;
    b.channels = 2;
    b.rate = 8000;
    // 8000 bytes at 4 bytes a frame are 2000 frames, or 0.25 s. Counting samples instead of frames
    // would double the length.
    b.data.assign(8000 * 2 * 2 / 4, 0);  // a quarter second of 16-bit stereo
    auto bytes = b.Bytes();
    WavResult r = ParseWav(bytes, "stereo.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.data->channels, 2);
    EXPECT_DOUBLE_EQ(r.data->Length(), 0.25);
    EXPECT_DOUBLE_EQ(AudioClip("stereo", r.data).Length(), 0.25);
}

TEST(WavFile, BadFilesAreRefusedWithTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::function<void(WavBuilder&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"no fmt", [](WavBuilder& b) { b.withFmt = false; }, "no fmt chunk"},
        {"no data", [](WavBuilder& b) { b.withData = false; }, "no data chunk"},
        {"adpcm", [](WavBuilder& b) { b.format = 2; }, "format 2 is not supported"},
        {"12-bit", [](WavBuilder& b) { b.bits = 12; }, "12-bit samples are not supported"},
        {"no channels", [](WavBuilder& b) { b.channels = 0; }, "channel count 0"},
        {"no rate", [](WavBuilder& b) { b.rate = 0; }, "sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavBuilder b;
        // One whole 16-bit sample, so that the spoiled field is the one thing wrong with the file.
        b.data = {0, 0};
        c.spoil(b);
        auto bytes = b.Bytes();
        WavResult r = ParseWav(bytes, "sounds/click.wav");
        EXPECT_FALSE(r);
        // The file name and the fault are looked for separately, so the words between them are
        // free to change.
        EXPECT_NE(r.error.find("sounds/click.wav: "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
    }
    // Has the right first tag but ends before the "WAVE" tag could follow.
    std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0};
    EXPECT_EQ(ParseWav(junk, "x.wav").error, "x.wav: not a RIFF/WAVE file");
    // A fmt chunk that claims more bytes than the file has.
    WavBuilder b;
    auto bytes = b.Bytes();
    // The whole file is 56 bytes and the fmt contents start at byte 32, so 8 of their 16 bytes are
    // left.
    bytes.resize(40);
    EXPECT_FALSE(ParseWav(bytes, "short.wav"));
}

TEST(WavFile, LoadingAClipFromDiskLogsWhyItFailed) {
    auto path = std::filesystem::temp_directory_path() / "undercut_wav_test.wav";
    {
        WavBuilder b;
        b.data.assign(1600, 0);  // 0.1 s at 8000 Hz, 16-bit mono
        auto bytes = b.Bytes();
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the clip is loaded.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto clip = LoadWavClip(path.string(), "click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "click");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
    // A clip can also be made from a length alone, so the length does not prove that samples were
    // loaded.
    ASSERT_NE(clip->Data(), nullptr);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_EQ(LoadWavClip("/nonexistent/finish.wav", "finish"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/finish.wav: cannot be opened"));
}
