#pragma once

// Which way the characters' start row faces; the stored values are 0 to 3.
enum class start_direction { forward, down, left, right };
