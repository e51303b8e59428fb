#include <gtest/gtest.h>

#include <QUuid>
#include <vector>

#include "DesktopCredentialStore.h"
#include "FakeServices.h"
#include "WaitFor.h"

namespace {

using Status = CredentialStore::Status;

// Runs one operation and checks that it called back exactly once, never inside the call
// when async is set.
template <typename Start>
CredentialStore::Result RunOnce(Start start, bool async) {
    std::vector<CredentialStore::Result> results;
    start([&](const CredentialStore::Result& r) { results.push_back(r); });
    if (async) {
        EXPECT_TRUE(results.empty()) << "called back inside the call";
    }
    EXPECT_TRUE(WaitFor([&] { return !results.empty(); }));
    DrainEvents();
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? CredentialStore::Result{} : results.front();
}

// Write, read, delete and read again. A keyring that works must round-trip the secret;
// a machine without one must fail every step cleanly with an error text.
void CheckRoundTripOrCleanFailure(CredentialStore& store, bool async) {
    const std::string key = "test-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const std::string secret = "pa$$ wörd";

    const auto written = RunOnce([&](auto done) { store.Write(key, secret, done); }, async);
    if (!written.ok()) {
        EXPECT_EQ(written.status, Status::Failed);
        EXPECT_FALSE(written.error.empty());
        const auto read = RunOnce([&](auto done) { store.Read(key, done); }, async);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.secret.empty());
        EXPECT_FALSE(read.error.empty());
        return;
    }
    const auto read = RunOnce([&](auto done) { store.Read(key, done); }, async);
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.secret, secret);
    EXPECT_TRUE(RunOnce([&](auto done) { store.Delete(key, done); }, async).ok());
    EXPECT_EQ(RunOnce([&](auto done) { store.Read(key, done); }, async).status, Status::NotFound);
    EXPECT_TRUE(RunOnce([&](auto done) { store.Delete(key, done); }, async).ok())
        << "deleting nothing succeeds";
}

TEST(DesktopCredentialStoreTest, RoundTripsOrFailsCleanlyWithoutAKeyring) {
    DesktopCredentialStore store(QStringLiteral("quillora-tests"));
    CheckRoundTripOrCleanFailure(store, true);
}

TEST(FakeCredentialStoreTest, RoundTripsAndCanBeMadeToFail) {
    FakeCredentialStore store;
    CheckRoundTripOrCleanFailure(store, false);

    store.SetFailure("keyring locked");
    CheckRoundTripOrCleanFailure(store, false);
    EXPECT_TRUE(store.Secrets().empty());
}

}  // namespace
