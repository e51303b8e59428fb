/*
 * Sets the offlinePlay maker to instantiate an OfflinePlayUI for the passed node.
 */
#include "PracticeScreens.h"

#include "OfflinePlayUI.h"

void AddPracticeScreens(ScreenMakers& makers) {
    makers.offlinePlay = [](Node* screens) { return Instantiate<OfflinePlayUI>(screens); };
}
