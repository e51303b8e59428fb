#pragma once

#include <QString>

#include "CredentialStore.h"

// QtKeychain (the desktop's keyring: Secret Service, KWallet, Keychain, Credential
// Manager) under one service name. Without a keyring the operations fail with its error.
class DesktopCredentialStore : public CredentialStore {
public:
    explicit DesktopCredentialStore(QString service = QStringLiteral("quillora"));

    void Write(const std::string& key, const std::string& secret, Callback done) override;
    void Read(const std::string& key, Callback done) override;
    void Delete(const std::string& key, Callback done) override;

private:
    QString service_;
};
