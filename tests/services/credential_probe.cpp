// Runs credential store operations through the desktop store and prints one JSON line per
// operation, for tests that run it on a private session bus (PrivateSessionBus):
//
//     credential_probe SERVICE write KEY SECRET read KEY delete KEY ...
//
// Each line: {"op","status":"ok"|"notfound"|"failed"|"timeout","secret","error","calls",
// "inside"} where "calls" counts the callbacks and "inside" says one came inside the call.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DesktopCredentialStore.h"

namespace {

const char* StatusText(CredentialStore::Status status) {
    switch (status) {
        case CredentialStore::Status::Ok:
            return "ok";
        case CredentialStore::Status::NotFound:
            return "notfound";
        case CredentialStore::Status::Failed:
            break;
    }
    return "failed";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: credential_probe SERVICE (write KEY SECRET | read KEY | "
                     "delete KEY)...\n");
        return 2;
    }
    DesktopCredentialStore store(args[0]);
    for (int i = 1; i < args.size();) {
        const std::string op = args[i].toStdString();
        const int needs = op == "write" ? 2 : 1;
        if ((op != "write" && op != "read" && op != "delete") || i + needs >= args.size()) {
            std::fprintf(stderr, "bad operation at argument %d\n", i + 1);
            return 2;
        }
        const std::string key = args[i + 1].toStdString();
        std::vector<CredentialStore::Result> results;
        bool returned = false, inside = false;
        auto done = [&](const CredentialStore::Result& r) {
            inside = inside || !returned;
            results.push_back(r);
        };
        if (op == "write")
            store.Write(key, args[i + 2].toStdString(), done);
        else if (op == "read")
            store.Read(key, done);
        else
            store.Delete(key, done);
        returned = true;
        // The deadline only keeps a keyring that never answers from hanging the test.
        QDeadlineTimer deadline(20000);
        while (results.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
        // A second, late callback would show here.
        for (int spin = 0; spin < 5; ++spin)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        nlohmann::ordered_json line;
        line["op"] = op;
        line["status"] = results.empty() ? "timeout" : StatusText(results.front().status);
        line["secret"] = results.empty() ? "" : results.front().secret;
        line["error"] = results.empty() ? "" : results.front().error;
        line["calls"] = results.size();
        line["inside"] = inside;
        std::printf("%s\n", line.dump().c_str());
        std::fflush(stdout);
        i += needs + 1;
    }
    return 0;
}
