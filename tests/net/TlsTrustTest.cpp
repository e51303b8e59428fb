// The client's one TLS policy, against real TLS servers on loopback: a table of certificate
// kinds, each accepted or refused as it should be over wss:// (the game socket) and https://
// (discovery, the internet check), trusting a configured CA, a system-store CA, or neither.
// The certificates are made once per run with the openssl command.
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "DesktopHttpClient.h"
#include "FakeServices.h"
#include "GS.h"
#include "LiveFixture.h"
#include "RuntimeDeadlines.h"
#include "Services.h"
#include "SessionFixture.h"
#include "TlsPolicy.h"

namespace {

// A small PKI in a temporary folder: a trusted root, a second root (configured but not the
// issuer of anything the servers show), a root nobody trusts, and certificates made from them.
class TestPki {
public:
    // Keys come first, since Root signs with the key file of the same name. "ca", "leaf" and
    // "weak" get only a key here; their certificates come later from Issue, which also needs the
    // ca.cnf written last. The chain stops at the first failure.
    bool Make() {
        if (!dir_.isValid()) return false;
        return Key("root", "EC") && Key("other", "EC") && Key("stranger", "EC") &&
               Key("ca", "EC") && Key("leaf", "RSA", 2048) && Key("weak", "RSA", 1024) &&
               Root("root", "Quillora Test Root") && Root("other", "Quillora Other Root") &&
               Root("stranger", "Stranger Root") && WriteCaConfig();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A certificate for `key`, issued by `issuer` (a root or an intermediate), with these
    // extension lines; dates default to "valid now".
    bool Issue(const QString& name, const QString& key, const QString& issuer,
               const QString& subject, const QStringList& extensions,
               const QString& digest = "sha256", std::optional<QString> start = {},
               std::optional<QString> end = {}) {
        // The default window runs from yesterday to 30 days ahead. It is taken in UTC because Time
        // appends "Z" without converting anything.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString csr = Path(name + ".csr"), ext = Path(name + ".ext");
        // The extensions go to `openssl ca` in this file. ca.cnf says `copy_extensions = none`, so
        // nothing in the request itself could add them.
        if (!Write(ext, extensions.join('\n') + '\n')) return false;
        // Remembered so that this certificate can be an issuer in turn: "not-ca" is made with the
        // key "ca", so issuing "not-ca-leaf" looks up keys_["not-ca"] and signs with ca.key. An
        // issuer must therefore be made before anything it issues.
        keys_[name] = key;
        // The request carries the subject and the public key; the issuer then signs it. The `ca`
        // command takes explicit start and end dates, which the expired and not-yet-valid
        // certificates depend on. `-batch` keeps it from asking for confirmation, and `-notext`
        // leaves only PEM in the output, ready for Concatenate.
        return Openssl(
                   {"req", "-new", "-key", Path(key + ".key"), "-subj", subject, "-out", csr}) &&
               Openssl({"ca",
                        "-batch",
                        "-notext",
                        "-config",
                        Path("ca.cnf"),
                        "-cert",
                        Path(issuer + ".pem"),
                        "-keyfile",
                        Path(keys_[issuer] + ".key"),
                        "-in",
                        csr,
                        "-out",
                        Path(name + ".pem"),
                        "-md",
                        digest,
                        "-extfile",
                        ext,
                        "-startdate",
                        start.value_or(Time(now.addDays(-1))),
                        "-enddate",
                        end.value_or(Time(now.addDays(30)))});
    }

    // Signs the certificate with its own key, so no issuer and no ca.cnf are involved. The
    // alternative names are passed with `-addext`, as there is no extension file here.
    bool SelfSigned(const QString& name, const QString& key, const QString& subject,
                    const QString& altNames) {
        keys_[name] = key;
        return Openssl({"req", "-x509", "-new", "-key", Path(key + ".key"), "-subj", subject,
                        "-days", "30", "-addext", "subjectAltName=" + altNames, "-out",
                        Path(name + ".pem")});
    }

    // A file with the certificates of `names`, in that order (a server's chain).
    bool Concatenate(const QString& name, const QStringList& names) {
        // PEM blocks can simply be joined, but the order counts: a TLS server shows its own
        // certificate first and then the issuer, as in {"chained-leaf", "ca"}. One unreadable part
        // fails the whole call before anything is written.
        QByteArray all;
        for (const QString& n : names) {
            QFile f(Path(n + ".pem"));
            if (!f.open(QIODevice::ReadOnly)) return false;
            all += f.readAll();
        }
        // Write encodes the text as UTF-8; the bytes survive the trip through QString because PEM
        // is plain ASCII.
        return Write(Path(name + ".pem"), QString::fromLatin1(all));
    }

    QList<QSslCertificate> Certificates(const QString& name) const {
        // Gives the certificates of the file in order, two for "chained". A missing file gives an
        // empty list and no error, which is why tests check the size before calling first().
        return QSslCertificate::fromPath(Path(name + ".pem"));
    }

    // The form openssl expects: midnight on 1 January 2020 becomes 20200101000000Z. The argument
    // must already be in UTC.
    static QString Time(const QDateTime& t) { return t.toString("yyyyMMddhhmmss") + "Z"; }

private:
    // `bits` counts for RSA only; an EC key is on P-256 whatever is passed, so the EC callers
    // leave it at 0.
    bool Key(const QString& name, const QString& type, int bits = 0) {
        QStringList args{"genpkey", "-algorithm", type, "-out", Path(name + ".key")};
        if (type == "RSA")
            args << "-pkeyopt"
                 << "rsa_keygen_bits:" + QString::number(bits);
        else
            args << "-pkeyopt"
                 << "ec_paramgen_curve:P-256";
        return Openssl(args);
    }
    // A root is its own issuer, so it is entered in keys_ under its own name; Issue then finds its
    // key as it does for an intermediate.
    bool Root(const QString& name, const QString& commonName) {
        keys_[name] = name;
        return Openssl({"req", "-x509", "-new", "-key", Path(name + ".key"), "-subj",
                        "/CN=" + commonName, "-days", "30", "-out", Path(name + ".pem")});
    }
    bool WriteCaConfig() {
        return Write(Path("index.txt"), "") &&
               Write(Path("ca.cnf"), "[ca]\ndefault_ca = test\n[test]\ndatabase = " +
                                         Path("index.txt") + "\nnew_certs_dir = " + dir_.path() +
                                         "\nrand_serial = yes\nunique_subject = no\n"
                                         "policy = any\ncopy_extensions = none\n"
                                         "[any]\ncommonName = supplied\n");
    }
    // Replaces what the file held. The count is compared in UTF-8 bytes, since a non-ASCII text
    // has more bytes than characters. The file is closed on return, so the next openssl command
    // reads all of it.
    bool Write(const QString& path, const QString& text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               f.write(text.toUtf8()) == text.toUtf8().size();
    }
    // Blocks for up to 30 seconds. A command that cannot start, runs too long, crashes or exits
    // with an error is reported the same way: a test failure with the command and its output, and
    // false, which ends the && chain of the caller.
    bool Openssl(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("openssl", args);
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        ADD_FAILURE() << "openssl " << args.join(' ').toStdString() << ": "
                      << p.readAll().toStdString();
        return false;
    }

    // The folder is deleted with this object, and the server certificates, keys and log are in it,
    // so the PKI has to outlive the server process.
    QTemporaryDir dir_;
    std::map<QString, QString> keys_;  // certificate: its key
};

// What an ordinary server certificate carries. The client-only certificate swaps these lines for
// its own.
const QStringList kServerExtensions{"basicConstraints = CA:FALSE",
                                    "keyUsage = critical, digitalSignature, keyEncipherment",
                                    "extendedKeyUsage = serverAuth"};

// The list is taken by value, so adding the names leaves the shared constant alone. With "" no
// subjectAltName line is written at all, which is how "cn-only" comes to have just a common name.
QStringList Leaf(const QString& altNames, QStringList extensions = kServerExtensions) {
    if (!altNames.isEmpty()) extensions << "subjectAltName = " + altNames;
    return extensions;
}

// "not-ca" also has keyCertSign but says CA:FALSE, so being refused as an issuer rests on the
// basic constraint and not on the key usage.
const QStringList kCaExtensions{"basicConstraints = critical, CA:TRUE",
                                "keyUsage = critical, keyCertSign, cRLSign"};
// Both forms are needed, as the table connects to the address and to the name, and an address is
// matched against IP entries only.
const char* kLoopback = "IP:127.0.0.1, DNS:localhost";

// Every certificate a server shows (the chain files the listeners load), made once.
bool MakeServerCertificates(TestPki& pki) {
    // The order matters: an issuer precedes what it signs, and both parts of a chain precede
    // Concatenate. Most refused kinds depart from "good" in one respect, such as the dates, the
    // names or the digest, so that a refusal can be put down to it. A new certificate also needs
    // an entry in kServerKeys to get a listener.
    return pki.Issue("good", "leaf", "root", "/CN=127.0.0.1", Leaf(kLoopback)) &&
           pki.Issue("ca", "ca", "root", "/CN=Quillora Test Intermediate", kCaExtensions) &&
           pki.Issue("chained-leaf", "leaf", "ca", "/CN=127.0.0.1", Leaf(kLoopback)) &&
           pki.Concatenate("chained", {"chained-leaf", "ca"}) &&
           pki.Issue("cn-only", "leaf", "root", "/CN=localhost", Leaf("")) &&
           pki.Issue("expired", "leaf", "root", "/CN=127.0.0.1", Leaf(kLoopback), "sha256",
                     "20200101000000Z", "20210101000000Z") &&
           pki.Issue("not-yet-valid", "leaf", "root", "/CN=127.0.0.1", Leaf(kLoopback), "sha256",
                     TestPki::Time(QDateTime::currentDateTimeUtc().addYears(10)),
                     TestPki::Time(QDateTime::currentDateTimeUtc().addYears(11))) &&
           pki.Issue("wrong-host", "leaf", "root", "/CN=other.example",
                     Leaf("DNS:other.example")) &&
           pki.Issue("cn-not-san", "leaf", "root", "/CN=localhost", Leaf("DNS:other.example")) &&
           pki.SelfSigned("self-signed", "leaf", "/CN=127.0.0.1", kLoopback) &&
           pki.Issue("unknown-issuer", "leaf", "stranger", "/CN=127.0.0.1", Leaf(kLoopback)) &&
           pki.Issue("not-ca", "ca", "root", "/CN=Quillora Test Not A CA",
                     {"basicConstraints = critical, CA:FALSE",
                      "keyUsage = critical, digitalSignature, keyCertSign"}) &&
           pki.Issue("not-ca-leaf", "leaf", "not-ca", "/CN=127.0.0.1", Leaf(kLoopback)) &&
           pki.Concatenate("non-ca-issuer", {"not-ca-leaf", "not-ca"}) &&
           pki.Issue("client-only", "leaf", "root", "/CN=127.0.0.1",
                     Leaf(kLoopback,
                          {"basicConstraints = CA:FALSE", "keyUsage = critical, digitalSignature",
                           "extendedKeyUsage = clientAuth"})) &&
           pki.Issue("rsa-1024", "weak", "root", "/CN=127.0.0.1", Leaf(kLoopback)) &&
           pki.Issue("sha-1", "leaf", "root", "/CN=127.0.0.1", Leaf(kLoopback), "sha1");
}

// The key of each server certificate file.
const std::map<std::string, std::string> kServerKeys{
    {"good", "leaf"},          {"chained", "leaf"},       {"cn-only", "leaf"},
    {"expired", "leaf"},       {"not-yet-valid", "leaf"}, {"wrong-host", "leaf"},
    {"cn-not-san", "leaf"},    {"self-signed", "leaf"},   {"unknown-issuer", "leaf"},
    {"non-ca-issuer", "leaf"}, {"client-only", "leaf"},   {"rsa-1024", "weak"},
    {"sha-1", "leaf"}};

// One row of the table. `server` must be a name in kServerKeys, because its port is looked up by
// it; several rows may share a listener, as the two "good" rows do with different hosts.
struct CertificateCase {
    const char* kind;
    const char* server;   // the listener showing that certificate
    const char* host;     // the name connected to
    // Looked for as a substring, both in the reason the connection gives and in the logged line.
    // It applies only when the policy trusts the test root.
    const char* refusal;  // part of the reason; nullptr: accepted
};
// Tests pick rows by position: kCases[0] is the good server and kCases[7] the one whose common
// name matches but whose alternative names do not. Add new rows at the end. The SHA-1 row names
// ECDSA although the server's key is RSA, because the signature is made with the root's EC key.
const CertificateCase kCases[] = {
    {"good", "good", "127.0.0.1", nullptr},
    {"good, by name", "good", "localhost", nullptr},
    {"through an intermediate CA", "chained", "127.0.0.1", nullptr},
    {"common name only, no alternative names", "cn-only", "localhost", nullptr},
    {"expired", "expired", "127.0.0.1", "The certificate has expired"},
    {"not yet valid", "not-yet-valid", "127.0.0.1", "The certificate is not yet valid"},
    {"wrong host", "wrong-host", "127.0.0.1", "did not match any of the valid hosts"},
    {"CN names the host, the alternative names another", "cn-not-san", "localhost",
     "the certificate does not name localhost (certificate \"localhost\")"},
    {"self-signed", "self-signed", "127.0.0.1", "self-signed"},
    {"unknown issuer", "unknown-issuer", "127.0.0.1", "issuer certificate"},
    {"issuer is not a CA", "non-ca-issuer", "127.0.0.1", "CA certificates is invalid"},
    {"client-only (EKU clientAuth)", "client-only", "127.0.0.1", "unsuitable for this purpose"},
    {"RSA-1024", "rsa-1024", "127.0.0.1", "key too small: RSA of 1024 bits"},
    {"SHA-1", "sha-1", "127.0.0.1", "weak signature: ecdsa-with-SHA1"},
};

// What one connection attempt came to. Accepted takes more than a TLS handshake: the socket client
// must raise open, or the HTTP request must bring back "pong".
struct Outcome {
    bool accepted = false;
    std::string reason;  // of a refusal
};

// Making the certificates and starting the listeners is slow, so both are static and shared by the
// tests of the suite. The clients, and the deadlines they use, are made anew in each test.
class TlsTrust : public LiveFixture {
public:
    // Cannot stop the tests by itself: on a failure it just returns, leaving ports_ empty, and
    // SetUp then fails each test.
    static void SetUpTestSuite() {
        pki_ = new TestPki;
        if (!pki_->Make() || !MakeServerCertificates(*pki_)) return;
        // After the script come three arguments for each listener: name, certificate file, key
        // file. Thirteen listeners make 39 of them.
        QStringList args{GameServer::SourceDir() + "/tests/net/tls-server.js"};
        for (const auto& [name, key] : kServerKeys)
            args << QString::fromStdString(name)
                 << pki_->Path(QString::fromStdString(name) + ".pem")
                 << pki_->Path(QString::fromStdString(key) + ".key");
        servers_ = new QProcess;
        // Errors go to a file, which keeps standard output free for the one JSON line read below.
        servers_->setStandardErrorFile(pki_->Path("servers.log"));
        servers_->start("node", args);
        if (!servers_->waitForStarted(15000)) return;
        // Waits for a complete line, since half a line would not parse. It gives up after about 15
        // seconds, or at once when the process has ended.
        QElapsedTimer waited;
        waited.start();
        while (!servers_->canReadLine() && waited.elapsed() < 15000 &&
               servers_->state() == QProcess::Running)
            servers_->waitForReadyRead(500);
        // Parsing without exceptions turns an empty or broken line into a value that is no object,
        // so ports_ stays empty. The expected form is {"listening":true,"ports":{"good":40001}},
        // with one entry for each listener.
        const auto line =
            nlohmann::ordered_json::parse(servers_->readLine().toStdString(), nullptr, false);
        if (line.is_object() && line.value("listening", false))
            for (const auto& [name, port] : line["ports"].items()) ports_[name] = port.get<int>();
    }
    static void TearDownTestSuite() {
        // Null when the certificates could not be made, as the process is then not created.
        if (servers_) {
            servers_->closeWriteChannel();  // the servers stop when their stdin closes
            if (!servers_->waitForFinished(3000)) servers_->kill();
            // Collects the process after a kill; when it has already finished this returns at
            // once.
            servers_->waitForFinished(3000);
        }
        // The process goes before the PKI, whose folder holds the files it was given and its log.
        delete servers_;
        delete pki_;
        servers_ = nullptr;
        pki_ = nullptr;
    }

    void SetUp() override {
        LiveFixture::SetUp();
        // A listener missing from the answer fails the test here, before Address can throw on an
        // unknown name.
        ASSERT_EQ(ports_.size(), kServerKeys.size()) << "the TLS servers did not start";
    }

protected:
    static std::string Address(const CertificateCase& c) {
        return std::string(c.host) + ":" + std::to_string(ports_.at(c.server));
    }

    // Makes one connection with a client of its own, so nothing carries over from the row before.
    // If neither handler runs in time, the expectation fails and the result is a refusal with "no
    // outcome".
    Outcome OverWebSocket(std::shared_ptr<const TlsPolicy> tls, const CertificateCase& c) {
        SocketIoClient::Options options;
        options.tls = std::move(tls);
        options.connectTimeoutSeconds = 5;
        SocketIoClient client(options);
        // The path and query matter to CheckTable, which searches the log for "EIO" to see that
        // they are left out.
        client.SetUrl("wss://" + Address(c) + "/socket.io/?EIO=4&transport=websocket");
        std::optional<Outcome> outcome;
        client.OnOpen([&](const std::string&) { outcome = Outcome{true, {}}; });
        client.OnError([&](const std::string& reason) { outcome = Outcome{false, reason}; });
        client.Connect();
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        client.Close();
        RunFor(0);  // the closed socket is deleted
        return outcome.value_or(Outcome{false, "no outcome"});
    }

    Outcome OverHttps(std::shared_ptr<const TlsPolicy> tls, const CertificateCase& c) {
        DesktopHttpClient client(deadlines_, std::move(tls));
        std::optional<Outcome> outcome;
        // The token is there to be looked for: CheckTable fails if it, or the path, turns up in
        // the log.
        client.Get("https://" + Address(c) + "/ping?token=s3cret",
                   [&](bool ok, const std::string& body, const std::string& error) {
                       outcome = Outcome{ok && body == "pong", error};
                   });
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{false, "no outcome"});
    }

    // How many requests of /ping a listener has received, asked of the good one.
    int PingsSeenBy(const std::string& server, std::shared_ptr<const TlsPolicy> tls) {
        // Each listener's count is read from the "good" one, so that a refused listener need not
        // be contacted to learn its own. The policy passed in must therefore trust the test root.
        DesktopHttpClient client(deadlines_, std::move(tls));
        std::optional<std::string> seen;
        client.Get("https://" + Address(kCases[0]) + "/seen",
                   [&](bool ok, const std::string& body, const std::string& error) {
                       seen = ok ? body : "error: " + error;
                   });
        EXPECT_TRUE(RunUntil([&] { return seen.has_value(); }));
        const auto counts = nlohmann::json::parse(seen.value_or(""), nullptr, false);
        EXPECT_TRUE(counts.is_object()) << seen.value_or("no answer");
        // A listener absent from the answer has had no request, hence 0. With -1 the expectation
        // above has already failed, so two failed readings that compare equal cannot pass a test.
        return counts.is_object() ? counts.value(server, 0) : -1;
    }

    // Runs the whole table over both kinds of connection; `reasons`: the refusals say why.
    void CheckTable(const std::shared_ptr<const TlsPolicy>& tls, bool trusted, bool reasons) {
        // Fourteen rows over two protocols make 28 connections. `trusted` says whether the policy
        // trusts the test root; without that, even the rows with no refusal must be refused.
        for (const CertificateCase& c : kCases) {
            for (const char* kind : {"wss", "https"}) {
                SCOPED_TRACE(std::string(kind) + "://" + Address(c) + ", " + c.kind);
                // A fresh capture for each connection, so that the first line in it belongs to
                // this one.
                LogCapture log("quillora.tls");
                const Outcome o =
                    std::string(kind) == "wss" ? OverWebSocket(tls, c) : OverHttps(tls, c);
                // For "good" under a policy without the test root, trusted is false and accept is
                // false, although the row names no refusal.
                const bool accept = trusted && !c.refusal;
                EXPECT_EQ(o.accepted, accept) << o.reason;
                if (accept) {
                    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
                    continue;
                }
                EXPECT_NE(o.reason.find("certificate refused: "), std::string::npos) << o.reason;
                // A row without a refusal gets this far only when `trusted` is false, and its null
                // pointer must not reach find(). Callers passing trusted = false must therefore
                // pass reasons = false too.
                if (reasons) {
                    EXPECT_NE(o.reason.find(c.refusal), std::string::npos) << o.reason;
                }
                // Logged with its reason and the server, but no path or query.
                const QString line = log.lines().value(0);
                // With nothing logged, `line` is an empty string and this check fails.
                EXPECT_TRUE(line.startsWith("refused the certificate of " + QString(kind) + "://" +
                                            QString::fromStdString(Address(c)) + " - "))
                    << line.toStdString();
                if (reasons) {
                    EXPECT_TRUE(line.contains(c.refusal)) << line.toStdString();
                }
                // The connection's reason is the logged one, nothing after it (no restatement
                // by the socket, no "Unknown error").
                const std::string logged = line.mid(line.indexOf(" - ") + 3).toStdString();
                // Compares the end of the reason with the logged text after " - ". The size is
                // checked first because the subtraction is unsigned and would wrap around for a
                // reason shorter than the logged text.
                EXPECT_TRUE(
                    o.reason.size() >= logged.size() &&
                    o.reason.compare(o.reason.size() - logged.size(), logged.size(), logged) == 0)
                    << o.reason << "\n  logged: " << logged;
                for (const QString& l : log.lines()) {
                    EXPECT_FALSE(l.contains("s3cret") || l.contains("/ping") || l.contains("EIO"))
                        << l.toStdString();
                }
            }
        }
    }

    std::shared_ptr<Deadlines> deadlines_ = std::make_shared<RuntimeDeadlines>();
    static inline TestPki* pki_ = nullptr;
    static inline QProcess* servers_ = nullptr;
    // Listener name to port, as reported by the server process. Its size is what tells SetUp
    // whether the start succeeded.
    static inline std::map<std::string, int> ports_;
};

TEST_F(TlsTrust, AConfiguredCaIsTrustedBesideTheSystemStore) {
    // The policy is given the root alone, so the "chained" row passes only if the intermediate is
    // taken from the chain the server sends.
    CheckTable(std::make_shared<const TlsPolicy>(pki_->Certificates("root")), true, true);
}

// The system store is kept when a CA is configured (here an unrelated one): a server the
// system trusts is trusted for the socket and for HTTP alike.
TEST_F(TlsTrust, TheSystemStoreIsTrustedWhenACaIsConfigured) {
    // "root" issued the good certificates and "other" issued none of them, so having both must
    // change no verdict: the table comes out as it does with the root alone.
    CheckTable(
        std::make_shared<const TlsPolicy>(pki_->Certificates("root"), pki_->Certificates("other")),
        true, true);
}

TEST_F(TlsTrust, WithoutTheIssuerTrustedEveryServerIsRefused) {
    // First no configured CA, then one that issued none of these certificates. Reasons are not
    // compared, since the rows describe refusals under a trusted root and the good rows have none.
    CheckTable(std::make_shared<const TlsPolicy>(), false, false);
    CheckTable(std::make_shared<const TlsPolicy>(pki_->Certificates("other")), false, false);
}

// The desktop services hand the policy to both HTTP clients (discovery's two attempts and
// the internet check).
TEST_F(TlsTrust, BothHttpClientsOfTheServicesTrustAsThePolicySays) {
    QTemporaryDir dir;
    DesktopServicesOptions options;
    options.settingsFile = dir.filePath("settings.ini");
    options.deadlines = deadlines_;
    options.tls = std::make_shared<const TlsPolicy>(pki_->Certificates("root"));
    Services services = MakeDesktopServices(options);
    const CertificateCase& good = kCases[0];
    // This certificate comes from the trusted root and its common name matches the host, so only
    // the rule about alternative names refuses it. A client that merely verified the chain would
    // accept it.
    const CertificateCase& cnNotSan = kCases[7];
    // Catches a reordered table, which would otherwise make this test quietly use another
    // certificate.
    ASSERT_STREQ(cnNotSan.server, "cn-not-san");
    for (HttpClient* client : {services.http.get(), services.httpSecondary.get()}) {
        for (const CertificateCase* c : {&good, &cnNotSan}) {
            SCOPED_TRACE(std::string(client == services.http.get() ? "http" : "httpSecondary") +
                         ", " + c->kind);
            std::optional<Outcome> outcome;
            client->Get("https://" + Address(*c) + "/ping",
                        [&](bool ok, const std::string& body, const std::string& error) {
                            outcome = Outcome{ok && body == "pong", error};
                        });
            ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
            EXPECT_EQ(outcome->accepted, c->refusal == nullptr) << outcome->reason;
        }
    }
}

// A refused server is tried again, on the same HTTP client, after whatever the client did
// with it before: the retry meets the policy as the first try did, and no request of either
// reaches the server.
TEST_F(TlsTrust, ARetryOnTheSameClientIsRefusedAsTheFirstTryWas) {
    const CertificateCase& refused = kCases[7];
    ASSERT_STREQ(refused.server, "cn-not-san");
    const std::string url = "https://" + Address(refused) + "/ping";
    const auto tls = std::make_shared<const TlsPolicy>(pki_->Certificates("root"));
    // The listeners live as long as the suite, so the count is compared with its value before and
    // not with zero.
    const int seenBefore = PingsSeenBy("cn-not-san", tls);
    // Two at once means that the second request is made before the first is answered. Each round
    // has a new client, and its retry goes through that same client.
    for (int tries : {1, 2}) {  // one try first, or two at once
        SCOPED_TRACE(std::to_string(tries) + " first tries");
        DesktopHttpClient client(deadlines_, tls);
        int answered = 0;
        for (int i = 0; i < tries; ++i)
            client.Get(url, [&](bool ok, const std::string&, const std::string&) {
                EXPECT_FALSE(ok);
                ++answered;
            });
        ASSERT_TRUE(RunUntil([&] { return answered == tries; }));
        // Lets the client finish with the first connections, so that the retry is an attempt of
        // its own.
        RunFor(1);
        std::optional<Outcome> retry;
        client.Get(url, [&](bool ok, const std::string& body, const std::string& error) {
            retry = Outcome{ok && body == "pong", error};
        });
        ASSERT_TRUE(RunUntil([&] { return retry.has_value(); }));
        EXPECT_FALSE(retry->accepted);
        EXPECT_NE(retry->reason.find(refused.refusal), std::string::npos) << retry->reason;
    }
    // The callbacks alone would not show this: a request sent first and refused afterwards would
    // report a failure as well, but the listener would have counted it.
    EXPECT_EQ(PingsSeenBy("cn-not-san", tls), seenBefore);
}

// At start the internet check and discovery ask the same server at once, on the same client;
// the check then asks again every second. None of it reaches a server the policy refuses.
TEST_F(TlsTrust, TheInternetChecksRetriesAreRefusedAsTheFirstTryIs) {
    const CertificateCase& refused = kCases[7];
    ASSERT_STREQ(refused.server, "cn-not-san");
    const auto tls = std::make_shared<const TlsPolicy>(pki_->Certificates("root"));
    FakeServices fakes;
    // The real HTTP client takes the place of the fake one before GS is built, so the checks made
    // by GS go through the policy to a real server.
    fakes.services().http = std::make_unique<DesktopHttpClient>(deadlines_, tls);
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
    settings.internetCheckUrl = "https://" + Address(refused) + "/ping";
    const int seenBefore = PingsSeenBy("cn-not-san", tls);
    {
        // The scope ends GS, and its repeated checks with it, before the requests are counted.
        GS gs(fakes.services(), settings);
        gs.Start();
        std::optional<bool> discovery;
        gs.services.http->Get(
            settings.internetCheckUrl + "?discovery",
            [&](bool ok, const std::string&, const std::string&) { discovery = ok; });
        RunFor(3.5);  // the first try and two or three retries
        EXPECT_FALSE(gs.INTERNETAvail());
        // Comparing with an optional holding false also fails when discovery was never answered,
        // which a plain "not true" would let pass.
        EXPECT_EQ(discovery, std::optional<bool>(false));
    }
    EXPECT_EQ(PingsSeenBy("cn-not-san", tls), seenBefore);
}

TEST_F(TlsTrust, ThePolicyHoldsTheSystemStoreAndTheConfiguredAuthorities) {
    const QList<QSslCertificate> root = pki_->Certificates("root");
    ASSERT_EQ(root.size(), 1);
    const TlsPolicy policy(root);
    const QList<QSslCertificate> trusted = policy.configuration().caCertificates();
    EXPECT_TRUE(trusted.contains(root.first()));
    // An assertion, so the loop stops at the first missing certificate and does not report one
    // failure for each of a long list.
    for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates())
        ASSERT_TRUE(trusted.contains(system)) << system.subjectDisplayName().toStdString();
    EXPECT_EQ(policy.configuration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

TEST_F(TlsTrust, ReadingCaFilesNamesTheUnreadableOnes) {
    // root.pem gives one certificate and chained.pem two, which makes three. The missing file and
    // the readable one without a certificate are reported in the same words, in the order of the
    // paths, and neither stops the files after it from being read.
    std::vector<std::string> problems;
    const QList<QSslCertificate> read = TlsPolicy::ReadAuthorities(
        {pki_->Path("root.pem").toStdString(), pki_->Path("missing.pem").toStdString(),
         pki_->Path("ca.cnf").toStdString(), pki_->Path("chained.pem").toStdString()},
        &problems);
    EXPECT_EQ(read.size(), 3);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "no certificate in " + pki_->Path("missing.pem").toStdString(),
                            "no certificate in " + pki_->Path("ca.cnf").toStdString()}));
}

// Which names a certificate covers: the alternative names when there are any, else the
// common name.
TEST_F(TlsTrust, HostNamesAreCheckedAgainstTheAlternativeNamesWhenThereAreAny) {
    // The rows fix these rules: case and a final dot are ignored; a wildcard stands for exactly
    // one label, so *.game.example covers a.game.example but neither game.example nor
    // a.b.game.example; addresses are compared by value, so ::1 equals its long form; and one DNS
    // or IP entry is enough to rule out the common name.
    struct Case {
        const char* subject;
        const char* altNames;  // "": none
        const char* host;
        bool named;
    } cases[] = {
        {"/CN=x", "DNS:game.example", "game.example", true},
        {"/CN=x", "DNS:game.example", "GAME.Example.", true},
        {"/CN=x", "DNS:game.example", "other.example", false},
        {"/CN=x", "DNS:game.example", "a.game.example", false},
        {"/CN=x", "DNS:*.game.example", "a.game.example", true},
        {"/CN=x", "DNS:*.game.example", "game.example", false},
        {"/CN=x", "DNS:*.game.example", "a.b.game.example", false},
        {"/CN=x", "DNS:*.example", "game.example", false},  // too broad
        {"/CN=x", "IP:127.0.0.1", "127.0.0.1", true},
        {"/CN=x", "IP:127.0.0.1", "127.0.0.2", false},
        {"/CN=x", "IP:127.0.0.1", "localhost", false},
        {"/CN=x", "DNS:127.0.0.1", "127.0.0.1", false},  // an address needs an address entry
        {"/CN=x", "IP:::1", "::1", true},
        {"/CN=x", "IP:::1", "0:0:0:0:0:0:0:1", true},
        {"/CN=localhost", "", "localhost", true},
        {"/CN=localhost", "", "other.example", false},
        {"/CN=*.game.example", "", "a.game.example", true},
        {"/CN=127.0.0.1", "", "127.0.0.1", true},
        {"/CN=localhost", "DNS:other.example", "localhost", false},
        {"/CN=localhost", "DNS:other.example", "other.example", true},
        {"/CN=127.0.0.1", "DNS:localhost", "127.0.0.1", false},
        {"/CN=localhost", "email:ops@game.example", "localhost", true},  // no DNS/IP names
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " [" + c.altNames + "] for " + c.host);
        // A name for each row keeps its files apart: names-0, names-1 and so on. These
        // certificates are only read back, and no listener shows them.
        const QString name = "names-" + QString::number(n++);
        ASSERT_TRUE(pki_->Issue(name, "leaf", "root", c.subject, Leaf(c.altNames)));
        const QList<QSslCertificate> certificate = pki_->Certificates(name);
        ASSERT_EQ(certificate.size(), 1);
        EXPECT_EQ(TlsPolicy::NamesHost(certificate.first(), c.host), c.named);
    }
}

TEST_F(TlsTrust, ARefusalRepeatedEverySecondDoesNotFillTheLog) {
    LogCapture log("quillora.tls");
    const QUrl server("https://game.example:8443/ping?token=s3cret");
    TlsPolicy::LogRefusal(QUrl("https://other.example/"), "first");
    // A repeated refusal is logged at its 1st, 10th, 100th and 1000th time, so these thousand
    // calls leave four lines.
    for (int i = 0; i < 1000; ++i) TlsPolicy::LogRefusal(server, "expired");
    TlsPolicy::LogRefusal(server, "self-signed");
    // The other reason in between ended the run, so this one is logged at once and without a
    // count. The 1003 calls of the test leave seven lines.
    TlsPolicy::LogRefusal(server, "expired");
    const QString line = "refused the certificate of https://game.example:8443 - ";
    EXPECT_EQ(log.lines(), (QStringList{"refused the certificate of https://other.example - first",
                                        line + "expired", line + "expired (10 times)",
                                        line + "expired (100 times)", line + "expired (1000 times)",
                                        line + "self-signed", line + "expired"}));
}

TEST_F(TlsTrust, WeakKeysAndSignaturesAreNamed) {
    // Key and signature are judged separately. "rsa-1024" is signed with SHA-256, so only its key
    // is named; "sha-1" has a 2048-bit key, so only its signature is. The name in brackets is the
    // certificate's common name.
    struct Case {
        const char* file;
        std::string weakness;  // "": strong enough
    } cases[] = {
        {"good", ""},
        {"root", ""},  // a self-signed root's own signature does not count
        {"rsa-1024", "key too small: RSA of 1024 bits (certificate \"127.0.0.1\")"},
        {"sha-1", "weak signature: ecdsa-with-SHA1 (certificate \"127.0.0.1\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QList<QSslCertificate> certificate = pki_->Certificates(c.file);
        ASSERT_EQ(certificate.size(), 1);
        EXPECT_EQ(TlsPolicy::Weakness(certificate.first()), c.weakness);
    }
}

}  // namespace
