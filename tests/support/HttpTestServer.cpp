/*
 * Answers HTTP requests from the test's own event loop and counts what becomes of them. Accept
 * takes over a connection, Read gathers bytes until the header is complete and picks the answer by
 * path, and Reply sends it, byte by byte through Trickle if asked. End closes a request that was
 * answered in full. waiting_ and open_ change together: Read sets them, and either End or the
 * disconnect handler in Accept undoes them, the latter counting an abort.
 */
#include "HttpTestServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

HttpTestServer::HttpTestServer() = default;

HttpTestServer::~HttpTestServer() {
    // The sockets are children of this object and are deleted after its members, so their
    // handlers, which use those members, are cut off first.
    for (QTcpSocket* socket : buffers_.keys()) socket->disconnect(this);
    server_.reset();
}

bool HttpTestServer::Start(const QString& certPath, const QString& keyPath) {
    if (!certPath.isEmpty()) {
        auto ssl = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QFile certFile(certPath), keyFile(keyPath);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return false;
        config.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
        config.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        server_ = std::move(ssl);
        tls_ = true;
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) Accept(socket);
    });
    return server_->listen(QHostAddress::LocalHost, 0);
}

int HttpTestServer::port() const {
    return server_ ? server_->serverPort() : 0;
}

std::string HttpTestServer::Url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) + path;
}

int HttpTestServer::RequestCount(const std::string& path) const {
    int n = 0;
    for (const Request& r : requests_) n += r.target.substr(0, r.target.find('?')) == path;
    return n;
}

void HttpTestServer::Accept(QTcpSocket* socket) {
    socket->setParent(this);
    buffers_.insert(socket, {});
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (waiting_.value(socket)) {
            ++aborts_;
            --open_;
        }
        waiting_.remove(socket);
        buffers_.remove(socket);
        socket->deleteLater();
    });
    // Bytes that came before readyRead was connected may bring no new signal, so they are read
    // here.
    if (socket->bytesAvailable() > 0) Read(socket);
}

void HttpTestServer::Read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0 || waiting_.value(socket)) return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    Request request{first.value(0).toStdString(), first.value(1).toStdString(), {}};
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("host:")) request.host = line.mid(5).trimmed().toStdString();
    requests_.push_back(request);
    waiting_[socket] = true;
    ++open_;
    const std::string path = request.target.substr(0, request.target.find('?'));
    auto it = answers_.find(path);
    // A copy, so a later Serve for this path does not change an answer already being delayed.
    const Answer answer = it != answers_.end() ? it->second : Answer{404, "text/plain", "no"};
    if (answer.never) return;
    // The client may leave during the delay. Once the socket is deleted the guard is null, and one
    // that is closed but not yet deleted is no longer in waiting_.
    QPointer<QTcpSocket> guard(socket);
    if (answer.delayMs > 0)
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer] {
            if (guard && waiting_.value(guard)) Reply(guard, answer);
        });
    else
        Reply(socket, answer);
}

void HttpTestServer::Reply(QTcpSocket* socket, const Answer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (!answer.noLength)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // With a 10-byte body and sendOnly 4, Content-Length still says 10, 4 bytes leave and End is
    // not called, so the request stays open until the client gives up, which counts as an abort.
    const bool whole = answer.sendOnly < 0;
    const QByteArray body = whole ? answer.body : answer.body.left(answer.sendOnly);
    if (answer.trickleMs > 0) {
        Trickle(socket, body, whole, answer.trickleMs);
        return;
    }
    socket->write(body);
    bodyBytes_ += body.size();
    if (whole) End(socket);
}

void HttpTestServer::Trickle(QTcpSocket* socket, QByteArray body, bool end, int intervalMs) {
    auto* timer = new QTimer(socket);
    // Shared because the timer's lambda holds const copies. For 3 bytes at 10 ms, they leave at
    // about 10, 20 and 30 ms, and the tick at 40 ms closes.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [=, this] {
        if (*sent < body.size()) {
            socket->write(body.mid(*sent, 1));
            ++*sent;
            ++bodyBytes_;
            return;
        }
        timer->stop();
        if (end) End(socket);
    });
    timer->start(intervalMs);
}

void HttpTestServer::End(QTcpSocket* socket) {
    // Cleared before the disconnect, so that the disconnected handler does not take a finished
    // request for an abort.
    waiting_[socket] = false;
    --open_;
    socket->disconnectFromHost();
}
