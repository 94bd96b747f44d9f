#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

// Opens the address of the link under a click in the text widget on the same object (the terms
// notice's underlined words).
class LinkOpener : public hw::ComponentOf<LinkOpener>, public hw::PointerClickHandler {
public:
    void on_pointer_click(const hw::PointerEvent& e) override;
};
