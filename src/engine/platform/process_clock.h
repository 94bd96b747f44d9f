#pragma once

namespace hw {

// Seconds since the game's own code first ran: its static initialisation, right after the
// system's loader has mapped the program and its libraries.
double seconds_since_start();

}  // namespace hw
