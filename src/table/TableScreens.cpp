/*
 * Stores a maker that creates PlayUI only when it is called.
 */
#include "TableScreens.h"

#include "PlayUI.h"

void AddTableScreens(ScreenMakers& makers) {
    makers.play = [](Node* screens) { return Instantiate<PlayUI>(screens); };
}
