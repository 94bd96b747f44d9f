#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace hw {

// Longest Ogg Vorbis file decoded: anything longer is refused before its samples are allocated.
inline constexpr double kMaxOggSeconds = 300.0;

// Decodes a whole Ogg Vorbis file to at most two channels (a surround file is mixed down).
// nullptr when damaged or longer than max_seconds, with words saying why in `problem`, ready to
// follow the file's name in a log line.
std::shared_ptr<const AudioClip> decode_ogg(std::span<const unsigned char> bytes,
                                            const std::string& name, std::string& problem,
                                            double max_seconds = kMaxOggSeconds);

}  // namespace hw
