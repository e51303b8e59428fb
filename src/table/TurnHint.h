#pragma once

#include <string>

#include "Node.h"
#include "Routine.h"

// The turn hint banner of both tables: its text (a call's in a line of its own) beside the
// table currency's icon, hidden again when its seconds (real time) are up. Several hints may
// overlap; each hides the banner at its own end.
struct TurnHintBanner {
    Node* obj;
    Node* text;
    Node* callText;
    Node* chipsIcon;
    Node* diamondsIcon;
};

Routine ShowHintBanner(TurnHintBanner b, std::string hint, double seconds);
