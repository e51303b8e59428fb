/*
 * Keeps pictures in one hash for the whole process, guarded by a mutex, and serves them to QML
 * through an image provider. Set stores a picture and returns a URL; when an Image loads that URL,
 * the engine calls requestImage, which gets the picture back through Find by the key part of the
 * id.
 */
#include "PictureImages.h"

#include <QHash>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <atomic>
#include <mutex>

namespace PictureImages {

namespace {

struct Store {
    std::mutex lock;
    QHash<QString, QImage> pictures;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::atomic<quint64> nextKey{1};
std::atomic<quint64> nextVersion{1};

class Provider : public QQuickImageProvider {
public:
    Provider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        QImage picture = Find(id);
        // Only shrinks, keeping the proportions: a 200x100 picture asked for at 100x100 comes back
        // as 100x50, and asked for at 400x400 it comes back unchanged.
        if (!picture.isNull() && requestedSize.isValid() &&
            (requestedSize.width() < picture.width() || requestedSize.height() < picture.height()))
            picture = picture.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (size) *size = picture.size();
        return picture;
    }
};

}  // namespace

QString NewKey() {
    return QString::number(nextKey.fetch_add(1));
}

QUrl Set(const QString& key, const QImage& picture) {
    Store& store = TheStore();
    {
        std::lock_guard guard(store.lock);
        store.pictures.insert(key, picture);
    }
    return QUrl(QStringLiteral("image://%1/%2/%3")
                    .arg(QLatin1String(kProviderId), key, QString::number(nextVersion++)));
}

void Remove(const QString& key) {
    Store& store = TheStore();
    // Locals die in reverse order, so this has to be declared above the guard.
    QImage dropped;  // released outside the lock
    std::lock_guard guard(store.lock);
    dropped = store.pictures.take(key);
}

QImage Find(const QString& id) {
    // "7/12" gives "7": the version only makes the URL differ, so an older URL shows the key's
    // current picture.
    const QString key = id.section('/', 0, 0);
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return store.pictures.value(key);
}

int Count() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return static_cast<int>(store.pictures.size());
}

void Install(QQmlEngine& engine) {
    if (!engine.imageProvider(QLatin1String(kProviderId)))
        engine.addImageProvider(QLatin1String(kProviderId), new Provider);
}

}  // namespace PictureImages
