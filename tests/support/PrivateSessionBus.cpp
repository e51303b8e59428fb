/*
 * Gives a test its own D-Bus session bus and, if asked, a secret service on it, apart from the
 * desktop the test runs in. The constructor makes a temporary home, strips and redirects env_,
 * then starts the bus and the keyring as child processes; it stops at the first failure and leaves
 * the reason in error_. The order matters: StartBus adds the bus address to env_, with which the
 * keyring and the dbus-send queries are started. WaitForSecretService tells when the keyring has
 * joined or left the bus.
 */
#include "PrivateSessionBus.h"

#include <sys/prctl.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace {

// The session bus's own configuration without its service directories: nothing is started on
// demand (an installed keyring would otherwise start itself, locked, on the first call).
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

constexpr const char* kKeyringPassword = "private-bus-keyring";
constexpr int kStartMs = 10000;

// A daemon of the bus ends with the test process, even one that crashed.
std::unique_ptr<QProcess> NewDaemon() {
    auto process = std::make_unique<QProcess>();
    // Runs in the child before the exec and stays in force after it. Linux ties the signal to the
    // thread that started the child, so the bus has to be created on a thread that lasts as long
    // as it is needed.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return process;
}

void Stop(std::unique_ptr<QProcess>& process) {
    if (!process) return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

QString Output(const std::unique_ptr<QProcess>& process) {
    if (!process) return "not started";
    return QString("%1 (state %2, exit %3): %4%5")
        .arg(process->program())
        .arg(int(process->state()))
        .arg(process->exitCode())
        .arg(QString::fromUtf8(process->readAllStandardOutput()))
        .arg(QString::fromUtf8(process->readAllStandardError()));
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(Keyring keyring) {
    if (!dir_.isValid()) {
        error_ = "no temporary folder for the private bus";
        return;
    }
    const QDir root(dir_.path());
    for (const char* sub : {"home/.local/share", "home/.config", "home/.cache", "run"})
        root.mkpath(sub);
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(root.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    env_ = QProcessEnvironment::systemEnvironment();
    // Nothing of the caller's desktop: its display, its bus, its keyring, its kind of desktop
    // (the keychain library picks its backend by it).
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
          "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_KEYRING_CONTROL",
          "SSH_AUTH_SOCK", "DBUS_SESSION_BUS_ADDRESS"})
        env_.remove(name);
    env_.insert("HOME", root.filePath("home"));
    env_.insert("XDG_DATA_HOME", root.filePath("home/.local/share"));
    env_.insert("XDG_CONFIG_HOME", root.filePath("home/.config"));
    env_.insert("XDG_CACHE_HOME", root.filePath("home/.cache"));
    env_.insert("XDG_RUNTIME_DIR", root.filePath("run"));

    if (!StartBus()) return;
    if (keyring == Keyring::None) return;
    if (!StartKeyring(true)) return;
    // Locking needs a login keyring to exist, which the start with a password has just provided.
    if (keyring == Keyring::Locked) Lock();
}

bool PrivateSessionBus::Lock() {
    if (!ok() || !keyring_) return false;
    // Started again without its password, the login keyring stays locked.
    StopKeyring();
    // The old owner has to be off the bus first; otherwise StartKeyring could find the name still
    // taken and report success before the new daemon is ready.
    return WaitForSecretService(false) && StartKeyring(false);
}

PrivateSessionBus::~PrivateSessionBus() {
    // The keyring goes first, while the bus it is connected to still runs.
    StopKeyring();
    Stop(bus_);
}

bool PrivateSessionBus::StartBus() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) {
        error_ = "dbus-daemon is not installed (scripts/setup installs it)";
        return false;
    }
    const QString config = QDir(dir_.path()).filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kBusConfig) < 0) {
        error_ = "could not write " + config;
        return false;
    }
    // Closing writes out the buffered text before the daemon reads the file.
    file.close();
    bus_ = NewDaemon();
    bus_->setProcessEnvironment(env_);
    bus_->setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon as the direct child, so state(), Stop and the death signal apply
    // to it; the 1 is standard output, from which the address is read below.
    bus_->start(daemon, {"--config-file=" + config, "--nofork", "--print-address=1"});
    QDeadlineTimer deadline(kStartMs);
    while (!bus_->canReadLine() && bus_->state() != QProcess::NotRunning && !deadline.hasExpired())
        bus_->waitForReadyRead(100);
    address_ = QString::fromUtf8(bus_->readLine()).trimmed();
    if (address_.isEmpty()) {
        error_ = "dbus-daemon gave no address: " + QString::fromUtf8(bus_->readAllStandardError());
        return false;
    }
    env_.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    return true;
}

bool PrivateSessionBus::StartKeyring(bool unlock) {
    const QString daemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (daemon.isEmpty()) {
        error_ = "gnome-keyring-daemon is not installed (scripts/setup installs it)";
        return false;
    }
    keyring_ = NewDaemon();
    keyring_->setProcessEnvironment(env_);
    keyring_->setWorkingDirectory(dir_.path());
    QStringList args{"--foreground", "--components=secrets"};
    if (unlock) args << "--unlock";
    keyring_->start(daemon, args);
    if (!keyring_->waitForStarted(kStartMs)) {
        error_ = "gnome-keyring-daemon did not start: " + keyring_->errorString();
        return false;
    }
    if (unlock) {
        keyring_->write(kKeyringPassword);  // what a desktop login hands it
        keyring_->waitForBytesWritten(kStartMs);
    }
    // End of input marks the end of the password, which is sent without a newline. waitForStarted
    // has shown just that the process runs, so success is decided by the name appearing on the
    // bus.
    keyring_->closeWriteChannel();
    return WaitForSecretService(true);
}

void PrivateSessionBus::StopKeyring() {
    Stop(keyring_);
}

// Works both ways: true waits for the secrets name to get an owner, false for it to lose its
// owner. A fresh dbus-send asks again after a 50 ms pause; the reply "boolean true" ends the first
// kind of wait and prolongs the second.
bool PrivateSessionBus::WaitForSecretService(bool registered) {
    const QString send = QStandardPaths::findExecutable("dbus-send");
    if (send.isEmpty()) {
        error_ = "dbus-send is not installed (scripts/setup installs it)";
        return false;
    }
    QDeadlineTimer deadline(kStartMs);
    QString lastReply;
    while (!deadline.hasExpired()) {
        QProcess ask;
        ask.setProcessEnvironment(env_);
        ask.start(send, {"--bus=" + address_, "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                         "string:org.freedesktop.secrets"});
        ask.waitForFinished(3000);
        const QString reply = QString::fromUtf8(ask.readAllStandardOutput());
        lastReply = reply + QString::fromUtf8(ask.readAllStandardError());
        const bool owned = reply.contains("boolean true");
        if (owned == registered) return true;
        // A keyring that has exited cannot register any more, so the rest of the 10 s is not
        // waited out.
        if (keyring_ && keyring_->state() == QProcess::NotRunning && registered) break;
        QThread::msleep(50);
    }
    error_ = registered ? "the keyring did not come up on the private bus: " + Output(keyring_) +
                              "; the bus said: " + lastReply
                        : "the keyring did not leave the private bus";
    return false;
}
