#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A D-Bus session bus of a test's own, with or without a desktop keyring on it (the Secret
// Service of gnome-keyring), in a home of its own: a process started with environment() keeps
// its secrets there, never on the user's bus or in the user's keyring. The bus activates
// nothing, so a bus without a keyring has no Secret Service at all. Everything it started
// ends with it.
//
//     PrivateSessionBus bus(PrivateSessionBus::Keyring::Unlocked);
//     ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
//     QProcess probe;
//     probe.setProcessEnvironment(bus.environment());
class PrivateSessionBus {
public:
    enum class Keyring {
        None,      // no Secret Service on the bus
        Unlocked,  // a login keyring, unlocked as after a desktop login
        Locked,    // the same keyring, locked, and nobody there to unlock it
    };

    explicit PrivateSessionBus(Keyring keyring);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Locks the keyring (as a screen lock or a new session would): what it holds stays, but
    // nobody is there to unlock it. False, with error(), when that fails.
    bool Lock();

    // Whether the bus (and the keyring asked for) is up; error() says why not.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // The environment of a process on this bus: the bus address, the private home, and no
    // desktop, display or other bus of the caller's.
    QProcessEnvironment environment() const { return env_; }

private:
    bool StartBus();
    bool StartKeyring(bool unlock);
    void StopKeyring();
    bool WaitForSecretService(bool registered);

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> keyring_;
    QString address_;
    QString error_;
};
