#pragma once
// Reading sound files: RIFF/WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float samples,
// any channel count, converted to the 16-bit samples of AudioData. A file that cannot be read is
// answered with a message naming the file and what is wrong with it; nothing is half-loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct WavResult {
    std::shared_ptr<AudioData> data;  // null on failure
    std::string error;                // "<file>: <what is wrong>" on failure

    explicit operator bool() const { return data != nullptr; }
};

// `name` is the file name used in messages.
WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& name);
WavResult LoadWav(const std::string& path);

// A clip named `clipName` from a WAV file, or null with the reason logged as an error.
std::shared_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& clipName);

// What the loaders of every sound format share: the file's bytes handed to `parse`, a file that cannot
// be opened or read answered with that; and a clip from a load's result, or null with its reason logged.
WavResult LoadWith(const std::string& path, WavResult (*parse)(std::span<const uint8_t>, const std::string&));
std::shared_ptr<AudioClip> ClipOrLog(WavResult result, const std::string& clipName);

}  // namespace engine
