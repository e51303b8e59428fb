#include "EarlyPictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <future>
#include <map>
#include <mutex>

namespace EarlyPictures {

namespace {

std::mutex mutex;

// The picture at path, read as the format its suffix names: no image-format plugin is loaded
// to ask whether it knows the file better.
QImage Read(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
std::map<QString, std::future<QImage>> started;  // by resource path

// The picture at path, from its early decode when one was started.
QImage Take(const QString& path) {
    std::future<QImage> decode;
    {
        std::lock_guard lock(mutex);
        const auto it = started.find(path);
        if (it != started.end()) {
            decode = std::move(it->second);
            started.erase(it);
        }
    }
    return decode.valid() ? decode.get() : Read(path);
}

// The size a file's picture is decoded at for an Image's sourceSize: a missing side keeps
// the picture's shape; no sourceSize, its own size.
QSize Scaled(const QSize& own, const QSize& requested) {
    if (requested.width() <= 0 && requested.height() <= 0) return own;
    if (own.isEmpty()) return own;
    QSize out = requested;
    if (out.width() <= 0) out.setWidth(int(qint64(own.width()) * out.height() / own.height()));
    if (out.height() <= 0) out.setHeight(int(qint64(own.height()) * out.width() / own.width()));
    return out;
}

class Provider : public QQuickImageProvider {
public:
    Provider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        QImage picture = Take(":/" + id);
        if (size) *size = picture.size();
        const QSize target = Scaled(picture.size(), requestedSize);
        if (!picture.isNull() && target != picture.size())
            picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture;
    }
};

}  // namespace

QUrl Url(const QString& resourcePath) {
    QString path = resourcePath;
    if (path.startsWith(":/")) path.remove(0, 2);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderId), path));
}

void Start(const QStringList& resourcePaths) {
    std::lock_guard lock(mutex);
    static const bool cleanedUp = [] {
        qAddPostRoutine(Forget);
        return true;
    }();
    (void)cleanedUp;
    for (const QString& path : resourcePaths)
        if (!started.count(path))
            started[path] = std::async(std::launch::async, [path] { return Read(path); });
}

void Forget() {
    std::map<QString, std::future<QImage>> unclaimed;
    {
        std::lock_guard lock(mutex);
        unclaimed.swap(started);
    }
    // Their futures wait for the decode as they go.
}

void Install(QQmlEngine& engine) {
    if (!engine.imageProvider(QLatin1String(kProviderId)))
        engine.addImageProvider(QLatin1String(kProviderId), new Provider);
}

}  // namespace EarlyPictures
