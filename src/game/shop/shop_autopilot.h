#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// --autopilot in the shop: opens mystery boxes while the rolls last, then goes on to the next
// level. With --report it prints one line of what it bought as it leaves.
class ShopAutopilot : public hw::ComponentOf<ShopAutopilot> {
public:
    void update() override;

    const std::vector<std::string>& bought() const { return bought_; }

private:
    void Leave();

    double waited_ = 0;
    bool reported_ = false;
    bool purchase_failed_ = false;
    std::vector<std::string> bought_;
};
