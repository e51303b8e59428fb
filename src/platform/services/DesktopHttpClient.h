#pragma once

#include <QNetworkAccessManager>

#include "HttpClient.h"

// QNetworkAccessManager-backed client. A request that transfers nothing for the
// transfer time-out fails with the error text "timed out". Requests still running when
// the client is destroyed are aborted without calling back.
class DesktopHttpClient : public HttpClient {
public:
    static constexpr int kDefaultTransferTimeoutMs = 10000;

    explicit DesktopHttpClient(int transferTimeoutMs = kDefaultTransferTimeoutMs);
    ~DesktopHttpClient() override;

    void SetTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }
    int TransferTimeout() const { return transferTimeoutMs_; }

    void Get(const std::string& url, Callback callback) override;

private:
    QNetworkAccessManager manager_;
    int transferTimeoutMs_;
};
