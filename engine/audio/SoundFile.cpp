/*
 * Turns Ogg Vorbis or WAVE bytes into 16-bit samples. ParseSound picks the parser by the leading
 * bytes. LoadSound hands it to LoadWith, which reads the file, and LoadSoundClip makes a clip of
 * the result.
 */
#include "engine/audio/SoundFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

// Debian's header carries the decoder itself; this is its one translation unit.
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
// The decoder's one-letter macros must not leak into the rest of this file.
#undef L
#undef C
#undef R

namespace engine {

namespace {
bool StartsWith(std::span<const uint8_t> bytes, const char* magic) {
    const size_t n = std::strlen(magic);
    // The size is checked first, so memcmp never reads past a short or empty input.
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}
}  // namespace

WavResult ParseOggVorbis(std::span<const uint8_t> bytes, const std::string& name) {
    if (!StartsWith(bytes, "OggS")) return {nullptr, name + ": not an Ogg file"};
    // The decoder takes its length as an int.
    if (bytes.size() > size_t(0x7fffffff)) return {nullptr, name + ": too large"};
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples || channels <= 0 || rate <= 0) {
        // The decoder allocates the buffer with malloc, so it is released with free; a null one is
        // harmless.
        std::free(samples);
        return {nullptr, name + ": not a readable Ogg Vorbis stream"};
    }
    auto data = std::make_shared<AudioData>();
    data->sampleRate = rate;
    data->channels = channels;
    // frames counts samples per channel: 1000 stereo frames are 2000 samples.
    data->samples.assign(samples, samples + size_t(frames) * size_t(channels));
    std::free(samples);
    return {data, ""};
}

WavResult ParseSound(std::span<const uint8_t> bytes, const std::string& name) {
    if (StartsWith(bytes, "OggS")) return ParseOggVorbis(bytes, name);
    return ParseWav(bytes, name);
}

WavResult LoadSound(const std::string& path) {
    return LoadWith(path, ParseSound);
}

std::shared_ptr<AudioClip> LoadSoundClip(const std::string& path, const std::string& clipName) {
    return ClipOrLog(LoadSound(path), clipName);
}

}  // namespace engine
