#pragma once
// Starts the local game server (tools/gameserver) on a free port for a benchmark.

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
