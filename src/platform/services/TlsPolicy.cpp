/*
 * Decides which TLS servers are accepted and puts each refusal into words. The configuration gives
 * the handshake its trusted authorities, from the system and from the caller. After the handshake,
 * CheckPeer requires the first certificate to name the host and every certificate in the chain to
 * pass the strength checks. Reasons travel as text, and an empty text means no objection.
 */
#include "TlsPolicy.h"

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QHostAddress>
#include <QSet>
#include <memory>

#include "ServiceLog.h"

namespace {

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;

X509Ptr ToX509(const QSslCertificate& certificate) {
    // Must live until parsing is done, since data points into it. d2i_X509 advances the pointer it
    // is given, and returns null for bytes it cannot parse.
    const QByteArray der = certificate.toDer();
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &data, long(der.size())), &X509_free);
}

std::string Subject(const QSslCertificate& certificate) {
    const QString name = certificate.subjectDisplayName();
    return " (certificate \"" + (name.isEmpty() ? std::string("no subject") : name.toStdString()) +
           "\")";
}

// Lower case, ASCII-compatible encoding, no trailing dot.
QString Canonical(const QString& name) {
    QString out = QString::fromLatin1(QUrl::toAce(name)).toLower();
    // toAce gives an empty result for a name it rejects; the plain lower-case name is used then.
    if (out.isEmpty()) out = name.toLower();
    if (out.endsWith('.')) out.chop(1);
    return out;
}

// Canonicalizes the pattern only: the host must already be canonical.
bool DnsNameMatches(const QString& pattern, const QString& host) {
    const QString p = Canonical(pattern);
    if (p.isEmpty()) return false;
    if (!p.startsWith(QStringLiteral("*."))) return p == host;
    // "*.example.com": one whole, non-empty label before a suffix of at least two labels.
    const QString suffix = p.mid(1);
    // "*.example.com" leaves ".example.com" with two dots and goes on; "*.com" leaves ".com" with
    // one and matches nothing.
    if (suffix.count('.') < 2) return false;
    const qsizetype dot = host.indexOf('.');
    return dot > 0 && host.mid(dot) == suffix;
}

// Drops null certificates and repeats, keeping the first of each in its order.
QList<QSslCertificate> Unique(const QList<QSslCertificate>& certificates) {
    QList<QSslCertificate> out;
    QSet<QSslCertificate> seen;
    for (const QSslCertificate& c : certificates) {
        if (c.isNull() || seen.contains(c)) continue;
        seen.insert(c);
        out << c;
    }
    return out;
}

}  // namespace

TlsPolicy::TlsPolicy(const QList<QSslCertificate>& configured) : configured_(configured) {}

// A system list given here replaces the machine's own store, even when it is empty.
TlsPolicy::TlsPolicy(const QList<QSslCertificate>& system, const QList<QSslCertificate>& configured)
    : system_(system), configured_(configured) {}

const QSslConfiguration& TlsPolicy::configuration() const {
    // Built on first use, once, even when several threads ask together; the reference returned
    // stays valid as long as the policy lives.
    std::call_once(built_, [this] {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Sets the list rather than adding to it, so authorities in Qt's default configuration do
        // not count by themselves.
        configuration.setCaCertificates(
            Unique((system_ ? *system_ : SystemAuthorities()) + configured_));
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        configuration_ = std::move(configuration);
    });
    return *configuration_;
}

const QList<QSslCertificate>& TlsPolicy::SystemAuthorities() {
    // Read once per process and shared by all policies, so later changes to the system's store are
    // not seen.
    static const QList<QSslCertificate> system = Unique(QSslConfiguration::systemCaCertificates());
    return system;
}

QList<QSslCertificate> TlsPolicy::ReadAuthorities(const std::vector<std::string>& paths,
                                                  std::vector<std::string>* problems) {
    QList<QSslCertificate> out;
    for (const std::string& path : paths) {
        // FixedString takes the path literally, so a "*" in it is not a wildcard.
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(
            QString::fromStdString(path), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        // A missing file and one without certificates are reported alike, and the remaining paths
        // are still read.
        if (certificates.isEmpty() && problems) problems->push_back("no certificate in " + path);
        out += certificates;
    }
    return out;
}

bool TlsPolicy::NamesHost(const QSslCertificate& certificate, const QString& host) {
    const QString name = Canonical(host);
    if (name.isEmpty()) return false;
    // Null unless the host is written as an IP address; this decides between address and name
    // matching below.
    const QHostAddress address(host);
    const auto alternatives = certificate.subjectAlternativeNames();
    const QList<QString> dns = alternatives.values(QSsl::DnsEntry);
    const QList<QString> ips = alternatives.values(QSsl::IpAddressEntry);
    // The common name counts only when the certificate lists no DNS name and no IP address;
    // otherwise a matching common name does not help.
    if (dns.isEmpty() && ips.isEmpty()) {
        for (const QString& cn : certificate.subjectInfo(QSslCertificate::CommonName)) {
            if (address.isNull() ? DnsNameMatches(cn, name) : Canonical(cn) == name) return true;
        }
        return false;
    }
    if (!address.isNull()) {
        for (const QString& ip : ips)
            if (QHostAddress(ip).isEqual(address, QHostAddress::StrictConversion)) return true;
        return false;
    }
    for (const QString& pattern : dns)
        if (DnsNameMatches(pattern, name)) return true;
    return false;
}

// Returns the first objection to the certificate's key or signature, or an empty text.
std::string TlsPolicy::Weakness(const QSslCertificate& certificate) {
    X509Ptr x509 = ToX509(certificate);
    if (!x509) return "the certificate cannot be read" + Subject(certificate);
    // The key is borrowed from x509 and must not be freed here.
    if (EVP_PKEY* key = X509_get0_pubkey(x509.get())) {
        // Security bits make one limit fit different key types: a 2048-bit RSA key has 112, a
        // 256-bit elliptic curve key 128. The message gives the plain key length instead.
        if (EVP_PKEY_get_security_bits(key) < kMinimumSecurityBits) {
            const char* type = EVP_PKEY_get0_type_name(key);
            return "key too small: " + std::string(type ? type : "key") + " of " +
                   std::to_string(EVP_PKEY_get_bits(key)) + " bits" + Subject(certificate);
        }
    } else {
        return "the certificate's key cannot be read" + Subject(certificate);
    }
    // A self-signed certificate vouches only for itself, so its signature adds no trust and is not
    // judged; its key was still checked above.
    const bool selfSigned = (X509_get_extension_flags(x509.get()) & EXFLAG_SS) != 0;
    int digest = 0, keyType = 0, bits = 0;
    uint32_t flags = 0;
    if (!selfSigned) {
        const bool known = X509_get_signature_info(x509.get(), &digest, &keyType, &bits, &flags);
        // An algorithm OpenSSL has no strength for is refused like a weak one.
        if (!known || bits < kMinimumSecurityBits) {
            const char* algorithm = OBJ_nid2ln(X509_get_signature_nid(x509.get()));
            return "weak signature: " + std::string(algorithm ? algorithm : "unknown algorithm") +
                   Subject(certificate);
        }
    }
    return {};
}

std::string TlsPolicy::CheckPeer(const QList<QSslCertificate>& chain, const QString& host) const {
    // The server's own certificate comes first in the chain, so this also guards the calls to
    // first() below.
    if (chain.isEmpty() || chain.first().isNull()) return "the server sent no certificate";
    if (!NamesHost(chain.first(), host)) {
        return "the certificate does not name " + host.toStdString() + Subject(chain.first());
    }
    // Intermediates are held to the same limits as the server's certificate; the first objection
    // ends the check.
    for (const QSslCertificate& certificate : chain) {
        std::string weakness = Weakness(certificate);
        if (!weakness.empty()) return weakness;
    }
    return {};
}

std::string TlsPolicy::Describe(const QList<QSslError>& errors) {
    std::string out;
    QSet<QString> seen;
    for (const QSslError& e : errors) {
        std::string reason;
        // The TLS stack has no name for some refusals (a key too small, a weak digest).
        if (e.error() == QSslError::UnspecifiedError && !e.certificate().isNull())
            reason = Weakness(e.certificate());
        // Also reached when Weakness had no objection. Its reasons already name the certificate,
        // so the subject is added only here.
        if (reason.empty()) {
            reason = e.errorString().toStdString();
            if (!e.certificate().isNull()) reason += Subject(e.certificate());
        }
        // Errors that come to the same text are listed once.
        if (seen.contains(QString::fromStdString(reason))) continue;
        seen.insert(QString::fromStdString(reason));
        if (!out.empty()) out += "; ";
        out += reason;
    }
    // Never empty, because callers take an empty reason to mean that nothing was refused.
    return out.empty() ? std::string("no reason given") : out;
}

void TlsPolicy::LogRefusal(const QUrl& url, const std::string& reason) {
    QString host = url.host(QUrl::FullyEncoded);
    // An IPv6 host contains colons itself; the brackets keep it apart from the port, as in
    // "[::1]:8443".
    if (host.contains(':')) host = "[" + host + "]";
    const QString where = url.scheme() + "://" + host +
                          (url.port() >= 0 ? ":" + QString::number(url.port()) : QString());
    const QString line =
        "refused the certificate of " + where + " - " + QString::fromStdString(reason);
    // A server retried every second would fill the log: the same refusal again is logged
    // on its 10th, 100th, 1000th... time only.
    thread_local QString last;
    // Kept per thread, so no lock is needed. Only the latest line is remembered: a different
    // refusal in between starts the count again at 1.
    thread_local int64_t repeats = 0;
    if (line != last) {
        last = line;
        repeats = 1;
        qCWarning(lcTls).noquote() << line;
        return;
    }
    ++repeats;
    // Finds the first power of ten not below the count: 10 stops at 10 and is logged, 11 climbs to
    // 100 and is not.
    int64_t power = 10;
    while (power < repeats) power *= 10;
    if (power == repeats)
        qCWarning(lcTls).noquote() << line + " (" + QString::number(repeats) + " times)";
}
