#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;

// The compiled-in pictures the first frame shows, decoded from the very start of the run on
// threads of their own, beside everything else the start does, instead of one after the other
// on the GUI thread while the window's view is made. An Image shows one as
// "image://early/<path>" (Url(":/<path>")); it waits for its decode if that is still running,
// decodes it there and then if it was never started, and is scaled to the Image's sourceSize
// like a file's picture. A picture is handed out once and then forgotten: Qt's picture cache
// keeps it while it is shown. Every engine of the app has the provider (QmlModules::Configure).
namespace EarlyPictures {

inline constexpr const char* kProviderId = "early";

// The URL that shows the compiled-in picture at resourcePath (":/<folder>/<name>.png").
QUrl Url(const QString& resourcePath);
// Starts decoding each picture on a thread of its own.
void Start(const QStringList& resourcePaths);
// Lets go of the pictures nobody asked for (a start that did not show them); waits for their
// decode to end. Also done when the application object goes, before Qt's own state does.
void Forget();

// Adds the provider to an engine (the engine owns it).
void Install(QQmlEngine& engine);

}  // namespace EarlyPictures
