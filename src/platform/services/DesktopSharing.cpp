/*
 * Shares through a mailto link and opens web addresses, both by way of QDesktopServices. MailLink
 * builds the link that Share opens, and Open goes ahead only after IsWebAddress agrees. Failures
 * are logged, but only Open also returns them.
 */
#include "DesktopSharing.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include "ServiceLog.h"

// The link names no recipient: "Hi" and "Yo" give "mailto:?subject=Hi&body=Yo".
std::string DesktopShareSheet::MailLink(const std::string& subject, const std::string& text) {
    QUrlQuery query;
    const auto encoded = [](const std::string& s) {
        // Encoded before joining the query: "a&b" becomes "a%26b", so its & cannot start another
        // item.
        return QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(s)));
    };
    query.addQueryItem("subject", encoded(subject));
    query.addQueryItem("body", encoded(text));
    QUrl url;
    url.setScheme("mailto");
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void DesktopShareSheet::Share(const std::string& file, const std::string& subject,
                              const std::string& text) {
    if (!file.empty()) qCDebug(lcShare) << "the mail link leaves out" << file.c_str();
    const QUrl link(QString::fromStdString(MailLink(subject, text)), QUrl::StrictMode);
    if (!QDesktopServices::openUrl(link)) qCWarning(lcShare) << "no mail program took the share";
}

bool DesktopAddressOpener::Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        qCWarning(lcShare) << "refused to open" << QString::fromStdString(address).left(200)
                           << "(not a web address)";
        return false;
    }
    if (QDesktopServices::openUrl(QUrl(QString::fromStdString(address)))) return true;
    qCWarning(lcShare) << "the system could not open" << QString::fromStdString(address);
    return false;
}
