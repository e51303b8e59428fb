/*
 * Accepts text as a web address only by strict parsing, its scheme and a non-empty host.
 */
#include "AddressOpener.h"

#include <QUrl>

bool AddressOpener::IsWebAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}
