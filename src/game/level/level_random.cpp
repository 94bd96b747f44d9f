/*
 * Fills a table of 55 numbers from the seed, then produces each sample by subtracting two entries
 * that trail each other around the table and writing the result back. The public draws scale that
 * sample, so the order and number of calls decide what later calls return.
 */
#include "game/level/level_random.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace {
// 32-bit signed arithmetic that wraps, without undefined behaviour.
int32_t wrap_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

LevelRandom::LevelRandom(int32_t seed) {
    // The absolute value of INT32_MIN does not fit an int32_t. A seed and its negative give the
    // same sequence.
    int32_t subtraction = seed == INT32_MIN ? MBIG : std::abs(seed);
    int32_t mj = wrap_sub(MSEED, subtraction);
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; i++) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each slot from 1 to 54 once (21, 42,
        // 8, ...). Slot 0 stays unused.
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = wrap_sub(mj, mk);
        if (mk < 0) mk = wrap_add(mk, MBIG);
        mj = _seedArray[ii];
    }
    for (int k = 0; k < 4; k++) {
        for (int i = 1; i < 56; i++) {
            _seedArray[i] = wrap_sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] = wrap_add(_seedArray[i], MBIG);
        }
    }
    _inext = 0;
    _inextp = 21;
}

int32_t LevelRandom::InternalSample() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    int32_t r = wrap_sub(_seedArray[_inext], _seedArray[_inextp]);
    // Keeps the result within 0 to MBIG - 1, so Sample() stays below 1 and Next() below its
    // maximum.
    if (r == MBIG) r--;
    if (r < 0) r = wrap_add(r, MBIG);
    _seedArray[_inext] = r;
    return r;
}

int32_t LevelRandom::Next(int32_t maxValue) {
    if (maxValue < 0) throw std::invalid_argument("LevelRandom::Next: maxValue is negative");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t LevelRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) throw std::invalid_argument("LevelRandom::Next: minValue > maxValue");
    // Widened because the span from INT32_MIN to INT32_MAX overflows 32 bits. Equal bounds return
    // minValue but still use up a sample.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    return static_cast<int32_t>(static_cast<int64_t>(Sample() * static_cast<double>(range)) +
                                minValue);
}

double LevelRandom::NextDouble() {
    return Sample();
}
