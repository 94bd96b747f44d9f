#pragma once

// The developer tools' process-wide switches that the level reads. Only the launch flags exist
// so far; the tools themselves come later.
class DevControl {
public:
    // True in every normal run (the menu, the shop or the command line opened the level); false
    // when the level scene is started directly during development.
    static inline bool launched_from_menu = false;
    // The level a development start plays; -1 means level 1.
    static inline int dev_test_level = -1;

    static void ResetStatics() {
        launched_from_menu = false;
        dev_test_level = -1;
    }
};
