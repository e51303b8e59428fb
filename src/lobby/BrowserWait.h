#pragma once

#include "BrowserSignIn.h"
#include "Routine.h"

// What the player sees while a sign-in waits for the browser, shared by the Facebook and
// Google sign-ins: the busy indicator with "Continue in your browser ...", up for the
// service's wait and a little more (the flow ends within its wait, and takes the indicator
// down then), and the back key, which gives the sign-in up.
namespace BrowserWait {

constexpr const char* kMessage = "Continue in your browser ...";

// The busy indicator of a browser sign-in, in the normal or the splash style.
void Show(bool normalStyle);
// Waits for the back key, then ends the flow under way as a cancellation.
Routine CancelOnBack(BrowserSignIn& service);

}  // namespace BrowserWait
