#pragma once

// A small HTTP/1.1 server on 127.0.0.1 inside the test process (plain, or TLS with a given
// certificate), for clients that fetch over the real loopback: each path has its answer,
// possibly late or never; every request is recorded as it arrived, and a client that closes
// its connection before the answer counts as an abort. It runs on the test's event loop.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;

class HttpTestServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        int delayMs = 0;        // the answer leaves this late
        bool never = false;     // no answer at all (the connection stays open)
        bool noLength = false;  // no Content-Length: the body ends with the connection
        int trickleMs = 0;      // the body leaves a byte at a time, this far apart
        int sendOnly = -1;      // only this many bytes of the body leave; the rest never does
    };
    struct Request {
        std::string method;
        std::string target;  // as sent on the request line ("/a%20b.png?x=1")
        std::string host;    // the Host header
    };

    HttpTestServer();
    ~HttpTestServer() override;

    // Listens on a free port; with a certificate and key (PEM files), over TLS.
    bool Start(const QString& certPath = {}, const QString& keyPath = {});
    int port() const;
    // "http://127.0.0.1:<port><path>" (https when over TLS).
    std::string Url(const std::string& path) const;

    // The answer to a path (the target without its query); unknown paths get a 404.
    void Serve(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }

    const std::vector<Request>& Requests() const { return requests_; }
    int RequestCount(const std::string& path) const;
    // Requests whose connection the client closed before the answer was sent.
    int AbortCount() const { return aborts_; }
    // Requests received and neither answered (to the end of the body) nor aborted.
    int OpenCount() const { return open_; }
    // Bytes of bodies sent so far, on every connection.
    qint64 BodyBytesSent() const { return bodyBytes_; }

private:
    void Accept(QTcpSocket* socket);
    void Read(QTcpSocket* socket);
    void Reply(QTcpSocket* socket, const Answer& answer);
    void Trickle(QTcpSocket* socket, QByteArray body, bool end, int intervalMs);
    void End(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QTcpSocket*, bool> waiting_;  // a request is waiting for its answer
    int aborts_ = 0;
    int open_ = 0;
    qint64 bodyBytes_ = 0;
};
