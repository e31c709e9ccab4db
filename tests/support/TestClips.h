#pragma once

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

/// A clip of this many seconds at 44.1 kHz holding a quiet tone, for tests that time sources.
std::shared_ptr<engine::AudioClip> TestClip(float seconds, const std::string& name = "test",
                                            int channels = 1);
