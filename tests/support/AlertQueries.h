#pragma once

#include <vector>

#include "AlertUI.h"
#include "Node.h"

// The alert dialogs open under a node (its dynamic children), oldest first; one that is
// being destroyed no longer counts.
inline std::vector<AlertUI*> AlertsUnder(const Node* node) {
    std::vector<AlertUI*> out;
    for (Node* child : node->dynamicChildren())
        if (auto* alert = qobject_cast<AlertUI*>(child); alert && !alert->destroyPending())
            out.push_back(alert);
    return out;
}

// The indexes of an alert's buttons that are shown.
inline std::vector<int> ShownButtons(const AlertUI* alert) {
    std::vector<int> out;
    for (int i = 0; i < AlertUI::kButtons; ++i)
        if (alert->buttons[i]->active()) out.push_back(i);
    return out;
}
