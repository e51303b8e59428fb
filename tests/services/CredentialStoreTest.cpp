/*
 * Checks that credential stores keep one contract: an operation calls back exactly once, and
 * reports ok, not found, or failed with an error text. The fake store is driven in this process
 * through RunOnce; the desktop store runs in a child process, whose JSON lines Probe parses and
 * Statuses reduces to a list. A PrivateSessionBus has to be up before a probe starts, and probes
 * on the same bus share its keyring, which is how a secret passes from one run to the next.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QUuid>
#include <nlohmann/json.hpp>
#include <vector>

#include "FakeServices.h"
#include "PrivateSessionBus.h"
#include "WaitFor.h"

namespace {

using Status = CredentialStore::Status;

// Runs one operation and checks that it called back exactly once.
template <typename Start>
CredentialStore::Result RunOnce(Start start) {
    std::vector<CredentialStore::Result> results;
    start([&](const CredentialStore::Result& r) { results.push_back(r); });
    EXPECT_TRUE(WaitFor([&] { return !results.empty(); }));
    // The first callback ends the wait, so a second one would go unseen without this drain. It
    // also has to land while results, captured by reference, still exists.
    DrainEvents();
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? CredentialStore::Result{} : results.front();
}

// Write, read, delete and read again. A keyring that works must round-trip the secret;
// a machine without one must fail every step cleanly with an error text.
void CheckRoundTripOrCleanFailure(CredentialStore& store) {
    // A new random key for each call keeps an entry left by an earlier run from being read as this
    // one's.
    const std::string key = "test-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const std::string secret = "pa$$ wörd";

    const auto written = RunOnce([&](auto done) { store.Write(key, secret, done); });
    // The write decides which half of the contract applies. If it fails, the read must fail with a
    // reason as well, so a missing keyring cannot pass for a missing entry.
    if (!written.ok()) {
        EXPECT_EQ(written.status, Status::Failed);
        EXPECT_FALSE(written.error.empty());
        const auto read = RunOnce([&](auto done) { store.Read(key, done); });
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.secret.empty());
        EXPECT_FALSE(read.error.empty());
        return;
    }
    const auto read = RunOnce([&](auto done) { store.Read(key, done); });
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.secret, secret);
    EXPECT_TRUE(RunOnce([&](auto done) { store.Delete(key, done); }).ok());
    EXPECT_EQ(RunOnce([&](auto done) { store.Read(key, done); }).status, Status::NotFound);
    EXPECT_TRUE(RunOnce([&](auto done) { store.Delete(key, done); }).ok())
        << "deleting nothing succeeds";
}

// ---- the desktop store, each run a process of its own on a private session bus ----

using Keyring = PrivateSessionBus::Keyring;

// Runs the probe on the bus with the operations given; one reported line per operation.
std::vector<nlohmann::json> Probe(const PrivateSessionBus& bus, const QStringList& operations) {
    QProcess probe;
    // The environment must be set before start(), since the child takes it over at launch.
    probe.setProcessEnvironment(bus.environment());
    // The probe gives an operation 20 s to answer, so four operations take about 80 s at worst and
    // still end by themselves within the 120 s bound below.
    probe.start(QUILLORA_CREDENTIAL_PROBE, QStringList{"quillora-tests"} + operations);
    // The bound only keeps a broken keyring from hanging the test.
    EXPECT_TRUE(probe.waitForFinished(120000)) << "the probe hung";
    // Failed operations still exit with 0 and show in their lines; the probe returns 2 when it
    // cannot read its arguments.
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    std::vector<nlohmann::json> lines;
    // The output ends in a newline, so split() yields an empty last piece, which parse() would
    // reject by throwing.
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) lines.push_back(nlohmann::json::parse(line.toStdString()));
    // An operation that was never answered reports 0 calls, so this catches silence as well as a
    // repeated callback.
    for (const auto& line : lines) {
        EXPECT_EQ(line["calls"], 1) << line.dump();
        EXPECT_EQ(line["inside"], false) << "called back inside the call: " << line.dump();
    }
    return lines;
}

std::vector<std::string> Statuses(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line["status"].get<std::string>());
    return out;
}

// Whether any file under root holds text, as it is.
bool AnyFileHolds(const QString& root, const QByteArray& text) {
    // Without Hidden the walk would skip dot files and dot directories, where programs usually
    // keep their data under a home directory.
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
    }
    return false;
}

TEST(DesktopCredentialStoreTest, KeepsASecretInTheKeyringFromOneRunToTheNext) {
    PrivateSessionBus bus(Keyring::Unlocked);
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    const QString secret = QStringLiteral("pa$$ wörd");

    const auto first = Probe(bus, {"write", "pass", secret});
    ASSERT_EQ(Statuses(first), std::vector<std::string>{"ok"}) << first[0].dump();
    EXPECT_FALSE(AnyFileHolds(bus.environment().value("HOME"), secret.toUtf8()))
        << "kept in the clear";

    // The next start reads it back; a deleted one is gone, and deleting nothing succeeds.
    const auto next =
        Probe(bus, {"read", "pass", "delete", "pass", "read", "pass", "delete", "pass"});
    // This has to be an ASSERT, as next[0] and next[2] are indexed below.
    ASSERT_EQ(Statuses(next), (std::vector<std::string>{"ok", "ok", "notfound", "ok"}))
        << next[0].dump();
    EXPECT_EQ(next[0]["secret"], secret.toStdString());
    EXPECT_EQ(next[2]["secret"], "");
}

TEST(DesktopCredentialStoreTest, WithoutAKeyringEveryStepFailsWithAReason) {
    PrivateSessionBus bus(Keyring::None);
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    const auto lines = Probe(bus, {"write", "pass", "s3cret", "read", "pass"});
    ASSERT_EQ(Statuses(lines), (std::vector<std::string>{"failed", "failed"}));
    for (const auto& line : lines) {
        EXPECT_NE(line["error"], "") << line.dump();
        EXPECT_EQ(line["secret"], "") << line.dump();
    }
    EXPECT_FALSE(AnyFileHolds(bus.environment().value("HOME"), "s3cret")) << "kept in the clear";
}

TEST(DesktopCredentialStoreTest, ALockedKeyringTakesNothingAndGivesNothingBack) {
    PrivateSessionBus bus(Keyring::Unlocked);
    ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
    ASSERT_EQ(Statuses(Probe(bus, {"write", "pass", "s3cret"})), std::vector<std::string>{"ok"});
    ASSERT_TRUE(bus.Lock()) << bus.error().toStdString();

    // The new value differs from the stored one, and the read after it must return neither.
    const auto lines = Probe(bus, {"write", "pass", "other", "read", "pass"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "failed") << lines[0].dump();
    EXPECT_NE(lines[0]["error"], "");
    // Either notfound or failed will do here; what counts is that the read does not succeed.
    EXPECT_NE(lines[1]["status"], "ok") << lines[1].dump();
    EXPECT_EQ(lines[1]["secret"], "");
}

// ---- the fake ----

TEST(FakeCredentialStoreTest, RoundTripsAndCanBeMadeToFail) {
    FakeCredentialStore store;
    CheckRoundTripOrCleanFailure(store);

    // From here the same check takes its failing branch. The store must end up empty: the first
    // pass deleted its own key and the failed write may leave nothing behind.
    store.SetFailure("keyring locked");
    CheckRoundTripOrCleanFailure(store);
    EXPECT_TRUE(store.Secrets().empty());
}

}  // namespace
