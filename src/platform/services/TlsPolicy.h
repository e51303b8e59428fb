#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QUrl>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// How the client trusts a TLS server: one policy for every connection it makes (the game
// socket, discovery, the internet check, pictures, uploads), so no two of them can differ.
//
// - The authorities are the system's trust store plus the configured ones. Both are loaded
//   explicitly: a configuration that lists its own authorities gets no on-demand loading of
//   the system's, so leaving them out would drop the system store.
// - The peer is verified by the TLS stack (chain, dates, purpose, host name); certificate
//   errors are never ignored.
// - After the handshake, CheckPeer holds the host name to the subject alternative names
//   when the certificate has any (the common name then does not count), and refuses keys
//   and signatures under kMinimumSecurityBits (RSA below 2048 bits, SHA-1, MD5) whatever
//   the system's TLS settings allow.
//
// A reason names the failed check and the certificate's subject; never key material.
class TlsPolicy {
public:
    // 112 bits: RSA 2048, ECDSA P-224 and up, SHA-224 and up.
    static constexpr int kMinimumSecurityBits = 112;

    // The system store plus `configured`.
    explicit TlsPolicy(const QList<QSslCertificate>& configured = {});
    // `system` stands in for the system store (for tests that cannot change it).
    TlsPolicy(const QList<QSslCertificate>& system, const QList<QSslCertificate>& configured);

    // The system's trust store, read once per process.
    static const QList<QSslCertificate>& SystemAuthorities();
    // The certificates of PEM files; a file without one is named in *problems and left out.
    static QList<QSslCertificate> ReadAuthorities(const std::vector<std::string>& paths,
                                                  std::vector<std::string>* problems);

    // For a socket or a request: the trusted authorities, peer verification on. Built when
    // first asked for: reading the system store takes some 140 ms, which the start of the
    // client does not wait for (its first request leaves after the first frame).
    const QSslConfiguration& configuration() const;

    // The checks after a handshake the TLS stack accepted. chain: the peer's certificates,
    // its own first; host: the name or address connected to. Empty when the server is
    // acceptable, else why not.
    std::string CheckPeer(const QList<QSslCertificate>& chain, const QString& host) const;

    // Why the TLS stack refused a handshake, one text for all its errors.
    static std::string Describe(const QList<QSslError>& errors);

    // The warning for a refused server: its scheme, host and port (never a path or a
    // query, which may carry data) and the reason. The same refusal again (a server retried
    // every second) is logged on its 10th, 100th, 1000th... time only.
    static void LogRefusal(const QUrl& url, const std::string& reason);

    // The certificate names the host: the DNS or IP alternative names when there are any,
    // else the common name. A wildcard covers one whole left-most label of a DNS name.
    static bool NamesHost(const QSslCertificate& certificate, const QString& host);
    // Why a certificate's key or signature is too weak; empty when it is strong enough.
    // The signature of a self-signed certificate is not looked at (nothing relies on it).
    static std::string Weakness(const QSslCertificate& certificate);

private:
    std::optional<QList<QSslCertificate>> system_;  // given; else the system store, when built
    QList<QSslCertificate> configured_;
    mutable std::once_flag built_;
    // Built with the rest: even an empty configuration loads the TLS backend.
    mutable std::optional<QSslConfiguration> configuration_;
};
