/*
 * Advances the registered sources at FrameStart and sends their changed parameters in the later
 * phase, followed by the backend's EndFrame.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOut.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::~AudioSystem() {
    // Cleared so that a source outliving the system does not call Remove on it.
    for (auto* s : sources_) s->system_ = nullptr;
}

void AudioSystem::Add(AudioSource* s) { sources_.push_back(s); }

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::Run(FramePhase phase, const Clock& clock) {
    if (phase == FramePhase::FrameStart) {
        AudioListener::SetPaused(clock.paused);
        for (auto* s : sources_) s->Advance(clock.unscaledTime);
    } else {
        for (auto* s : sources_) s->Sync();
        AudioOut::EndFrame();
    }
}

}  // namespace engine
