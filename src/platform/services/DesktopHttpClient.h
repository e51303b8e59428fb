#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "HttpClient.h"
#include "TlsNetworkAccessManager.h"

// QNetworkAccessManager-backed client. A request that transfers nothing for the
// transfer time-out fails with the error text "timed out"; one whose body passes its
// maxBodyBytes (announced by the server or as it arrives, after any decompression) is
// stopped and fails with "response too large". Requests still running when the client
// is destroyed, or aborted, stop without calling back. https:// is trusted as the
// TLS policy says (the system's store when none is given); a refused server fails the
// request with "certificate refused: " and the reason. Once its network manager may hold a
// connection that was refused or never checked (TlsNetworkAccessManager::Untrusted), the
// next request starts a new manager; the old one lives until its requests end.
class DesktopHttpClient : public HttpClient {
public:
    static constexpr int kDefaultTransferTimeoutMs = 10000;

    explicit DesktopHttpClient(int transferTimeoutMs = kDefaultTransferTimeoutMs,
                               std::shared_ptr<const TlsPolicy> tls = nullptr);
    ~DesktopHttpClient() override;

    void SetTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }
    int TransferTimeout() const { return transferTimeoutMs_; }

    void Get(const std::string& url, Callback callback) override;
    RequestId Fetch(const std::string& url, const FetchOptions& options,
                    Callback callback) override;
    void Abort(RequestId id) override;

    // Requests started and neither finished nor aborted.
    int RunningCount() const { return static_cast<int>(running_.size()); }

private:
    struct Running {
        QNetworkReply* reply = nullptr;  // null: a refused address, its failure still to come
        QObject* handlers = nullptr;     // the context of our connections to the reply
        TlsNetworkAccessManager* manager = nullptr;  // that made it
    };
    // The manager for a new request: a new one when the current one is untrusted.
    TlsNetworkAccessManager& Manager();
    // Ends a request's record; a replaced manager goes when its last request has ended.
    void Forget(RequestId id);
    void DropIdleReplaced();

    std::shared_ptr<const TlsPolicy> tls_;
    std::unique_ptr<TlsNetworkAccessManager> manager_;
    std::vector<std::unique_ptr<TlsNetworkAccessManager>> replaced_;
    int transferTimeoutMs_;
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, Running> running_;
};
