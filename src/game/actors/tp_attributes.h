#pragma once
#include "engine/core/component.h"

// Marks a roll object (shelf roll, pack in a cart, knocked-out pack) as golden or plain.
class TpAttributes : public hw::ComponentOf<TpAttributes> {
public:
    bool is_gold = false;
};
