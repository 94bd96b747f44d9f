#pragma once
#include <optional>
#include <string_view>

#include "engine/anim/animation_clip.h"

namespace hw {

// Reads the clip text format, one statement per line:
//
//     # the level-end tally: counts the pillar up, then the coins
//     clip leveloversplash
//     length 3
//     wrap once
//     track "" tally_points_t
//     key 0.5 0
//     key 2.5 1 smooth
//     track "panel/title" position.y step
//     key 0 -300
//     key 0.4 0
//     event 2.6 SfxCoins
//     event 2.8 PianoNote "C 4" 0.5
//
// `clip` names the clip, `length` is in seconds (without it the clip ends at its last key or
// event), `wrap` is once or loop. `track <path> <property> [interpolation]` starts a track that
// the following `key <time> <value> [interpolation]` lines fill, in time order; interpolation is
// linear (the default), step or smooth, and a key's own overrides its track's. Values are numbers
// or true/false. `event <time> <name> [argument] [argument]` takes up to one text (quoted, or a
// word that is not a number) and one number. Any token may be quoted ("tp location 0", "" for
// the animated object itself; \" and \\ inside quotes); # starts a comment.
//
// Bad lines are logged as warnings with the source and line number and skipped; the rest of the
// clip is kept. Numbers are read with a point whatever the locale.
AnimationClip parse_clip(std::string_view text, std::string_view source);

// A number token: finite, the whole token, '.' as the decimal point.
std::optional<float> parse_clip_number(std::string_view token);

}  // namespace hw
