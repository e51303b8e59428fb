#pragma once

#include <functional>
#include <string>

// The platform's protected storage for secrets (encrypted at rest by the platform).
// Every operation calls back exactly once, on the main thread (the desktop store always
// after the call has returned; the fake inside it). A store that cannot protect a secret fails; it
// never keeps the secret in the clear instead.
class CredentialStore {
public:
    enum class Status { Ok, NotFound, Failed };
    struct Result {
        Status status = Status::Failed;
        std::string secret;  // the value read; empty for writes and deletes
        std::string error;   // why it failed; empty on success
        bool ok() const { return status == Status::Ok; }
    };
    using Callback = std::function<void(const Result&)>;

    virtual ~CredentialStore() = default;

    virtual void Write(const std::string& key, const std::string& secret, Callback done) = 0;
    // NotFound when nothing is stored under key.
    virtual void Read(const std::string& key, Callback done) = 0;
    // Deleting a key that holds nothing succeeds.
    virtual void Delete(const std::string& key, Callback done) = 0;
};
