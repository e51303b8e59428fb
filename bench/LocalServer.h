#pragma once
// Starts the local game server (tools/gameserver) on a free port for a benchmark.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// Starts `node <dir>/server.js` on a free port and reads the port from the line it prints when
// it listens. The caller sets the process's channels first; the server stops with its stdin.
// `extra`: more switches (say "--data DIR" for a database of the benchmark's own).
inline bool StartLocalServer(QProcess& server, const QString& dir, int* port,
                             const QStringList& extra = {}) {
    server.start("node", QStringList{dir + "/server.js", "--port", "0", "--exit-with-stdin"} + extra);
    if (!server.waitForStarted(10000)) return false;
    while (server.waitForReadyRead(15000)) {
        const auto line =
            nlohmann::ordered_json::parse(server.readLine().toStdString(), nullptr, false);
        if (line.is_object() && line.value("listening", false)) {
            *port = line.value("port", 0);
            return *port > 0;
        }
    }
    return false;
}

// Writes the shipped build settings to `path`, with the local game server on `port` and the
// debug log off.
inline bool WriteClientConfig(const QString& path, int port) {
    QFile in(QStringLiteral(QUILLORA_SOURCE_DIR "/config/client.json"));
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray text = in.readAll();
    text.replace("127.0.0.1:7300", "127.0.0.1:" + QByteArray::number(port));
    auto config = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (!config.is_object()) return false;
    config["debugLog"] = false;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(QByteArray::fromStdString(config.dump(2))) > 0;
}
