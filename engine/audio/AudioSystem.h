#pragma once
// AudioSystem: one scene's playing audio sources, moved on every frame. Made by the scene on first
// use; sources register themselves while active and enabled.
//
// At the start of each frame, the listener follows the scene's pause (a paused game is silent), every
// voice moves on by the frame's real (unscaled) time times its |pitch|, and voices that reached their
// clip's end stop. After LateUpdate (and after the camera has
// placed the listener), changed gains and pitches go to the backend, then the backend ends its frame.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::FrameStart) | PhaseBit(FramePhase::AfterLateUpdate);
    // After the camera brain (40), which moves the listener.
    static constexpr int kOrder = 50;

    explicit AudioSystem(Scene&) {}
    ~AudioSystem() override;
    void Run(FramePhase phase, const Clock& clock) override;

    size_t SourceCount() const { return sources_.size(); }

private:
    friend class AudioSource;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);

    std::vector<AudioSource*> sources_;  // in the order they were enabled
};

}  // namespace engine
