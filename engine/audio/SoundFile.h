#pragma once
// Reading sound files of either kind the game ships: RIFF/WAVE (WavFile.h) and Ogg Vorbis, told apart
// by their first bytes, not by the name. Vorbis keeps the download small; both decode to the 16-bit
// samples of AudioData. A file that cannot be read is answered with a message naming the file and what
// is wrong with it; nothing is half-loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace engine {

// An Ogg Vorbis stream, whole, from memory. `name` is the file name used in messages.
WavResult ParseOggVorbis(std::span<const uint8_t> bytes, const std::string& name);
// A WAVE or Ogg Vorbis file from memory, by its content.
WavResult ParseSound(std::span<const uint8_t> bytes, const std::string& name);
WavResult LoadSound(const std::string& path);

// A clip named `clipName` from a WAVE or Ogg Vorbis file, or null with the reason logged as an error.
std::shared_ptr<AudioClip> LoadSoundClip(const std::string& path, const std::string& clipName);

}  // namespace engine
