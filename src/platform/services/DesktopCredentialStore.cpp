/*
 * Carries out each store operation as one QtKeychain job. Write, Read and Delete create the job
 * and pass it to Run, which sets the common options, starts it and turns its finish into one
 * Result for the callback. A job holds nothing of the store, so an operation under way still
 * reports after the store is destroyed.
 */
#include "DesktopCredentialStore.h"

#include <qt6keychain/keychain.h>

#include "ServiceLog.h"

namespace {

// Puts a fixed phrase before the backend's own text, as in "no secret stored: " followed by
// errorString().
std::string ErrorText(const QKeychain::Job& job) {
    const char* what = "keyring error";
    switch (job.error()) {
        case QKeychain::EntryNotFound:
            what = "no secret stored";
            break;
        case QKeychain::CouldNotDeleteEntry:
            what = "could not delete the secret";
            break;
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            what = "keyring access denied";
            break;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            what = "no keyring available";
            break;
        default:
            break;
    }
    return std::string(what) + ": " + job.errorString().toStdString();
}

// Starts job and reports its outcome once; the job deletes itself after finishing.
template <typename Job>
void Run(Job* job, const QString& key, bool missingIsOk, CredentialStore::Callback done) {
    job->setAutoDelete(true);
    // With the fallback off, a missing keyring makes the job fail instead of storing the secret as
    // plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(
        job, &QKeychain::Job::finished, job,
        [missingIsOk, done = std::move(done)](QKeychain::Job* finished) {
            CredentialStore::Result result;
            const QKeychain::Error error = finished->error();
            // A missing entry is success for Delete, whose goal is already met, but NotFound for
            // Read.
            if (error == QKeychain::NoError || (error == QKeychain::EntryNotFound && missingIsOk)) {
                result.status = CredentialStore::Status::Ok;
                // Only a read job brings a secret back; for writes and deletes the cast gives null
                // and secret stays empty.
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                    result.secret = read->textData().toStdString();
            } else {
                result.status = error == QKeychain::EntryNotFound
                                    ? CredentialStore::Status::NotFound
                                    : CredentialStore::Status::Failed;
                result.error = ErrorText(*finished);
                // NotFound is an ordinary answer, so it fills in the error text without a warning
                // in the log.
                if (result.status == CredentialStore::Status::Failed)
                    qCWarning(lcCredentials) << result.error.c_str();
            }
            done(result);
        });
    job->start();
}

}  // namespace

DesktopCredentialStore::DesktopCredentialStore(QString service) : service_(std::move(service)) {}

void DesktopCredentialStore::Write(const std::string& key, const std::string& secret,
                                   Callback done) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    // The secret has to be set before Run, which starts the job.
    job->setTextData(QString::fromStdString(secret));
    Run(job, QString::fromStdString(key), false, std::move(done));
}

void DesktopCredentialStore::Read(const std::string& key, Callback done) {
    Run(new QKeychain::ReadPasswordJob(service_), QString::fromStdString(key), false,
        std::move(done));
}

void DesktopCredentialStore::Delete(const std::string& key, Callback done) {
    Run(new QKeychain::DeletePasswordJob(service_), QString::fromStdString(key), true,
        std::move(done));
}
