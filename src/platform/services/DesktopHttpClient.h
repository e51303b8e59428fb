#pragma once

#include <QUrl>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Deadlines.h"
#include "HttpClient.h"
#include "TlsNetworkAccessManager.h"

// QNetworkAccessManager-backed client (GET, and multipart POST with QHttpMultiPart). Its time-outs
// run on the app's clock (`deadlines`): a request that transfers nothing for its stall time (the
// client's own unless the request names one), or is not done within its total time, is stopped and
// fails with the error text "timed out: " and which limit it met. One whose body passes its
// maxBodyBytes (announced by the server or as it arrives, after any decompression) is stopped and
// fails with "response too large". Requests still running when the client is destroyed, or aborted,
// stop without calling back. https:// is trusted as the TLS policy says (the system's store when
// none is given); a refused server fails the request with "certificate refused: " and the reason.
// Once its network manager may hold a connection that was refused or never checked
// (TlsNetworkAccessManager::Untrusted), the next request starts a new manager; the old one lives
// until its requests end.
class DesktopHttpClient : public HttpClient {
public:
    static constexpr double kDefaultStallSeconds = 10;

    explicit DesktopHttpClient(std::shared_ptr<Deadlines> deadlines,
                               std::shared_ptr<const TlsPolicy> tls = nullptr,
                               double stallSeconds = kDefaultStallSeconds);
    ~DesktopHttpClient() override;

    void Get(const std::string& url, Callback callback) override;
    RequestId Fetch(const std::string& url, const FetchOptions& options,
                    Callback callback) override;
    RequestId PostMultipart(const std::string& url, const std::vector<FormPart>& parts,
                            const Headers& headers, const FetchOptions& options,
                            Callback callback) override;
    void Abort(RequestId id) override;

    // Requests started and neither finished nor aborted.
    int RunningCount() const { return static_cast<int>(running_.size()); }

private:
    struct Running {
        QNetworkReply* reply = nullptr;  // null: a refused address, its failure still to come
        QObject* handlers = nullptr;     // the context of our connections to the reply
        TlsNetworkAccessManager* manager = nullptr;  // that made it
        double stallSeconds = 0;
        double lastProgress = 0;             // when something last arrived (Deadlines::Now)
        Deadlines::Id stall = 0, total = 0;  // the pending time-outs
    };
    static bool Fetchable(const QUrl& address);
    void Refuse(RequestId id, const QUrl& address, Callback callback);
    // Keeps the request's record, its time-outs and limits, and calls back when it ends.
    void Track(RequestId id, QNetworkReply* reply, TlsNetworkAccessManager& manager,
               const FetchOptions& options, Callback callback);
    // The manager for a new request: a new one when the current one is untrusted.
    TlsNetworkAccessManager& Manager();
    void WatchStall(RequestId id, double seconds);
    void CheckStall(RequestId id);
    void TimeOut(RequestId id, const std::string& why);
    // Ends a request's record and its time-outs; a replaced manager goes when its last
    // request has ended.
    void Forget(RequestId id);
    void DropIdleReplaced();

    std::shared_ptr<Deadlines> deadlines_;
    std::shared_ptr<const TlsPolicy> tls_;
    std::unique_ptr<TlsNetworkAccessManager> manager_;
    std::vector<std::unique_ptr<TlsNetworkAccessManager>> replaced_;
    double stallSeconds_;
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, Running> running_;
};
