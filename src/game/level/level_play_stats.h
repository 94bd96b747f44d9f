#pragma once

// What happened in one level attempt, for the end-of-run report: rolls banked by the player and
// by the shoppers, packs knocked out of carts, and shoppers launched and landed stunned.
struct LevelPlayStats {
    int shopper_banked_rolls = 0;
    int packs_knocked_out = 0;
    int fly_offs = 0;
    int stuns = 0;
};
