/*
 * Builds clips whose length is fixed at construction, each with the next number from a run-wide
 * counter.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
uint64_t NextClipId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, double lengthSeconds)
    : name_(std::move(name)), length_(lengthSeconds > 0.0 ? lengthSeconds : 0.0), id_(NextClipId()) {}

// length_ is declared before data_, so the length is read before the pointer is moved away.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioData> data)
    : name_(std::move(name)), length_(data ? data->Length() : 0.0), data_(std::move(data)), id_(NextClipId()) {}

}  // namespace engine
