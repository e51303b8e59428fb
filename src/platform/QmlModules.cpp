#include "QmlModules.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlEngine>

#include "EarlyPictures.h"
#include "PictureImages.h"

Q_DECLARE_LOGGING_CATEGORY(lcView)

namespace QmlModules {

namespace {
const char* const kModulesRoot = ":/Quillora";
const char* const kComponentsModule = "Platform";

void DropUrlInterceptors(QQmlEngine& engine) {
    for (QQmlAbstractUrlInterceptor* interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
}

}  // namespace

void Configure(QQmlEngine& engine) {
    // A QQmlApplicationEngine sends every URL through a file selector, which looks in the
    // resources and on disk for "+selector" variants of each picture and template it resolves:
    // about a third of the cost of a card view made while a card is dealt. The app has no
    // variants, so nothing is intercepted. The application engine makes its selector when it
    // starts its first load: it goes once that load has made the window.
    DropUrlInterceptors(engine);
    if (auto* app = qobject_cast<QQmlApplicationEngine*>(&engine))
        QObject::connect(app, &QQmlApplicationEngine::objectCreated, app,
                         [app] { DropUrlInterceptors(*app); });
    engine.addImportPath(QStringLiteral("qrc:/"));
    PictureImages::Install(engine);
    EarlyPictures::Install(engine);
}

const QHash<QString, QUrl>& Templates() {
    static const QHash<QString, QUrl> templates = [] {
        QHash<QString, QUrl> found;
        const QDir root(kModulesRoot);
        for (const QString& module : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (module == kComponentsModule) continue;
            const QDir dir(root.filePath(module));
            for (const QString& file : dir.entryList({"*.qml"}, QDir::Files)) {
                if (file == "Main.qml") continue;
                const QString name = file.chopped(4);
                // The directory path already starts with ":/", so "qrc" in front of it makes a URL
                // such as qrc:/Quillora/Core/AlertUI.qml.
                const QUrl url("qrc" + dir.filePath(file));
                // On a duplicate name the module listed first keeps it, and the later file is only
                // logged.
                if (found.contains(name))
                    qCWarning(lcView)
                        << "template" << name << "is in two modules:" << found[name] << url;
                else
                    found.insert(name, url);
            }
        }
        return found;
    }();
    return templates;
}

QUrl TemplateUrl(const QString& templateName) {
    const QUrl url = Templates().value(templateName);
    if (url.isEmpty()) qCWarning(lcView) << "no QML module holds the template" << templateName;
    return url;
}

QString FontFamily() {
    return QStringLiteral("Roboto");
}

bool RegisterFonts() {
    static const bool registered = [] {
        const QStringList files = QDir(":/Fonts").entryList({"*.ttf"}, QDir::Files);
        // Finding no font files counts as a failure too.
        bool ok = !files.isEmpty();
        for (const QString& file : files)
            if (QFontDatabase::addApplicationFont(":/Fonts/" + file) < 0) {
                qCWarning(lcView) << "the font" << file << "could not be loaded";
                // The loop goes on, so one bad face does not keep the others from being
                // registered.
                ok = false;
            }
        return ok;
    }();
    return registered;
}

bool LoadFonts() {
    static const bool loaded = [] {
        const bool ok = RegisterFonts();
        // The default font is set even when a face failed; the result only reports it.
        QFont font(FontFamily());
        font.setPixelSize(22);
        QGuiApplication::setFont(font);
        return ok;
    }();
    return loaded;
}

}  // namespace QmlModules
