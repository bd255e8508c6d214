// The desktop (and web) audio device over OpenAL: one buffer per clip, made on first play, one
// source per playing voice and a small pool of sources for one-shots.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// nullptr when no audio device can be opened (the game then plays silently).
std::unique_ptr<AudioDevice> CreateOpenAlDevice();

} // namespace engine
