#pragma once

namespace hw {

// Whether the game runs on Apple's phone and tablet system (whose store is the App Store).
bool RunsOnIos();

}  // namespace hw
