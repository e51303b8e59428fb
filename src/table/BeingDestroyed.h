#pragma once

#include "Node.h"

// Whether the node or one above it is being destroyed. Its tweens may still step until the
// end of the frame; nothing should follow from them (no flip, no sound, no arrival).
inline bool BeingDestroyed(const Node* node) {
    for (; node; node = node->parentNode())
        if (node->destroyPending()) return true;
    return false;
}
