#pragma once

#include <memory>

#include "HttpClient.h"
#include "TlsNetworkAccessManager.h"

// QNetworkAccessManager-backed client. A request that transfers nothing for the
// transfer time-out fails with the error text "timed out". Requests still running when
// the client is destroyed are aborted without calling back. https:// is trusted as the
// TLS policy says (the system's store when none is given); a refused server fails the
// request with "certificate refused: " and the reason.
class DesktopHttpClient : public HttpClient {
public:
    static constexpr int kDefaultTransferTimeoutMs = 10000;

    explicit DesktopHttpClient(int transferTimeoutMs = kDefaultTransferTimeoutMs,
                               std::shared_ptr<const TlsPolicy> tls = nullptr);
    ~DesktopHttpClient() override;

    void SetTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }
    int TransferTimeout() const { return transferTimeoutMs_; }

    void Get(const std::string& url, Callback callback) override;

private:
    TlsNetworkAccessManager manager_;
    int transferTimeoutMs_;
};
