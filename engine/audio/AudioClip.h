#pragma once
// AudioClip: a sound asset, shared by every source that plays it and alive for as long as anyone
// holds it. It has a name, a length in seconds and, when it was loaded from a file, its samples for
// the backend to play. A clip without samples (headless content, tests) plays silently for its
// length, so everything that waits for a sound to end behaves the same with or without a device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// 16-bit PCM, channels interleaved.
struct AudioData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    size_t FrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Length() const { return sampleRate > 0 ? double(FrameCount()) / double(sampleRate) : 0.0; }
};

class AudioClip {
public:
    // A clip known by its length alone. A negative or NaN length is taken as 0.
    AudioClip(std::string name, double lengthSeconds);
    // A clip with samples; its length is theirs.
    AudioClip(std::string name, std::shared_ptr<const AudioData> data);

    const std::string& Name() const { return name_; }
    double Length() const { return length_; }
    // Null for a clip without samples.
    const AudioData* Data() const { return data_.get(); }
    // Unique for the run: backends key their uploaded buffers by it.
    uint64_t Id() const { return id_; }

private:
    std::string name_;
    double length_;
    std::shared_ptr<const AudioData> data_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
