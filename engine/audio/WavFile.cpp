/*
 * Reads a RIFF/WAVE file by walking its chunks, and converts the samples to 16 bits. During the
 * walk ParseWav only notes the format and where the data lies; it checks both afterwards and then
 * converts sample by sample through ToI16. A failure returns null data and a message. LoadWith and
 * ClipOrLog know nothing of the format, so other parsers can go through them.
 */
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Built from single bytes, so neither alignment nor the host's byte order matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

WavResult Fail(const std::string& name, const std::string& what) { return {nullptr, name + ": " + what}; }

// Wider integers keep only their top 16 bits, so 24-bit samples skip one low byte and 32-bit ones
// two. 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
// 32512.
int16_t ToI16(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!(f == f)) f = 0.0f;  // NaN
        // Limited before scaling, since the result must fit 16 bits: 1.5 would give 49151.
        f = f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f);
        return int16_t(std::lround(f * 32767.0f));
    }
    switch (bits) {
        case 8: return int16_t((int(p[0]) - 128) << 8);
        case 16: return int16_t(U16(p));
        case 24: return int16_t(U16(p + 1));
        default: return int16_t(U16(p + 2));  // 32
    }
}

}  // namespace

WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* dataStart = nullptr;
    size_t dataSize = 0;

    size_t at = 12;
    // A chunk header takes 8 bytes, a four-letter tag and a size; fewer left over end the walk.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = U32(chunk + 4);
        size_t bodyAt = at + 8;
        size_t available = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(name, "the fmt chunk is cut short");
            const uint8_t* f = chunk + 8;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            bits = U16(f + 14);
            if (format == kFormatExtensible) {
                if (size < 40) return Fail(name, "the fmt chunk of an extensible format is cut short");
                format = U16(f + 24);  // the sub-format's first two bytes hold the format code
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataStart = chunk + 8;
            // A writer that could not seek back leaves the size unset: take what the file holds.
            dataSize = size > available ? available : size;
        }
        // A chunk that claims more than the file holds is the last one; stepping over it would go
        // past the end.
        if (size > available) break;
        // A 5-byte body at 20 puts the next header at 26.
        at = bodyAt + size + (size & 1u);  // chunks are padded to even sizes
    }

    // Checked after the walk, so fmt and data may come in either order.
    if (!haveFormat) return Fail(name, "no fmt chunk");
    if (!dataStart) return Fail(name, "no data chunk");
    bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return Fail(name, "format " + std::to_string(format) + " is not supported (PCM or 32-bit float only)");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(name, std::to_string(bits) + "-bit samples are not supported");
    // Refusing 0 channels also keeps frameBytes below from being 0.
    if (channels == 0 || channels > 8) return Fail(name, "channel count " + std::to_string(channels) + " is not supported");
    if (rate == 0 || rate > 384000) return Fail(name, "sample rate " + std::to_string(rate) + " is not supported");

    size_t bytesPerSample = bits / 8u;
    size_t frameBytes = bytesPerSample * channels;
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames of 4
    // bytes.
    size_t frames = dataSize / frameBytes;
    auto data = std::make_shared<AudioData>();
    data->sampleRate = int(rate);
    data->channels = channels;
    data->samples.resize(frames * channels);
    for (size_t i = 0; i < data->samples.size(); ++i)
        data->samples[i] = ToI16(dataStart + i * bytesPerSample, bits, isFloat);
    return {std::move(data), ""};
}

WavResult LoadWith(const std::string& path,
                   WavResult (*parse)(std::span<const uint8_t>, const std::string&)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(path, "cannot be read");
    // The path doubles as the file name in the parser's messages.
    return parse(bytes, path);
}

std::shared_ptr<AudioClip> ClipOrLog(WavResult result, const std::string& clipName) {
    if (!result) {
        Log::Error(result.error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(clipName, std::move(result.data));
}

WavResult LoadWav(const std::string& path) {
    return LoadWith(path, ParseWav);
}

std::shared_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& clipName) {
    return ClipOrLog(LoadWav(path), clipName);
}

}  // namespace engine
