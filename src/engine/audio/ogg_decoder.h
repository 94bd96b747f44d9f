#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace hw {

// Decodes a whole Ogg Vorbis file (mono or stereo); nullptr after a log line when damaged.
std::shared_ptr<const AudioClip> decode_ogg(std::span<const unsigned char> bytes,
                                            const std::string& name);

}  // namespace hw
