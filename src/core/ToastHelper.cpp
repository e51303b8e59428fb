/*
 * Passes a message to the toast service, or drops it silently when GS or that service is absent.
 */
#include "ToastHelper.h"

#include "GS.h"

void ToastHelper::ShowToast(const std::string& message, int durationCode) {
    if (GS* gs = GS::Instance(); gs && gs->services.toast)
        gs->services.toast->ShowToast(message, durationCode);
}
