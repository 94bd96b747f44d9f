#pragma once

// The three states of one level attempt, in their stored values.
enum class level_status { not_started_yet = 0, RUNNING = 1, finished = 2 };
