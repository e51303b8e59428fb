/*
 * Raises the busy indicator ten seconds past the sign-in's own wait, and turns a back key press
 * into a cancelled flow.
 */
#include "BrowserWait.h"

#include "GS.h"
#include "PreLoader.h"

namespace BrowserWait {

void Show(bool normalStyle) {
    constexpr double kMargin = 10;
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(GS::Inst().settings.signIn.waitSeconds + kMargin, kMessage,
                                normalStyle);
}

Routine CancelOnBack(BrowserSignIn& service) {
    co_await WaitForBackKey();
    service.Cancel();
}

}  // namespace BrowserWait
