#pragma once

// How hard a store is; the values are the stored integers.
enum class difficulty : int {
    easy = 0,
    normal = 1,
    hard = 2,
    very_hard = 3,
    extremely_hard = 4,
};
