#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Pictures made in C++ (a downloaded avatar, say) shown by QML: each holder keeps one
// picture under its own key, and an Image shows it as "image://pictures/<key>/<version>".
// Every engine of the app has the provider (QmlModules::Configure). The version changes with
// each new picture, so the Image reloads; the Image should not cache it (cache: false), so
// that a removed picture is gone with its last view.
//
// QML may read a picture on its image thread, so the store is the one place with a lock.
namespace PictureImages {

inline constexpr const char* kProviderId = "pictures";

// A key no other holder has (for the life of the process).
QString NewKey();
// Keeps `picture` under key (replacing what was there); the URL that shows it.
QUrl Set(const QString& key, const QImage& picture);
// Forgets the picture under key; its URL then shows nothing.
void Remove(const QString& key);
// The picture of a URL's id ("<key>/<version>"); null when none is kept.
QImage Find(const QString& id);
// How many pictures are kept (for tests: every holder that died removed its own).
int Count();

// Adds the provider to an engine (the engine owns it).
void Install(QQmlEngine& engine);

}  // namespace PictureImages
