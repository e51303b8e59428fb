#include "DesktopPhotoCamera.h"

#include <QCamera>
#include <QDir>
#include <QFile>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QUuid>

#include "ServiceLog.h"

DesktopPhotoCamera::DesktopPhotoCamera() = default;

DesktopPhotoCamera::~DesktopPhotoCamera() = default;

void DesktopPhotoCamera::Capture(int maxSide, Callback done) {
    const auto cancel = [this](Callback callback) {
        QMetaObject::invokeMethod(
            this, [callback = std::move(callback)] { callback({}); }, Qt::QueuedConnection);
    };
    if (done_) {
        cancel(std::move(done));  // one capture at a time
        return;
    }
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        qCInfo(lcDevice) << "no camera: the capture is cancelled";
        cancel(std::move(done));
        return;
    }
    done_ = std::move(done);
    session_ = std::make_unique<QMediaCaptureSession>();
    camera_ = std::make_unique<QCamera>(device);
    capture_ = std::make_unique<QImageCapture>();
    session_->setCamera(camera_.get());
    session_->setImageCapture(capture_.get());
    capture_->setFileFormat(QImageCapture::JPEG);
    // The smallest still resolution that still covers the wanted side.
    QSize chosen;
    for (const QSize& size : device.photoResolutions())
        if (qMax(size.width(), size.height()) >= maxSide &&
            (!chosen.isValid() || size.width() * size.height() < chosen.width() * chosen.height()))
            chosen = size;
    if (chosen.isValid()) capture_->setResolution(chosen);
    connect(capture_.get(), &QImageCapture::imageSaved, this,
            [this](int, const QString& file) { Finish(file.toStdString()); });
    connect(capture_.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& text) {
                qCWarning(lcDevice) << "camera capture failed:" << text;
                Finish({});
            });
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) {
                qCWarning(lcDevice) << "camera failed:" << text;
                Finish({});
            });
    connect(capture_.get(), &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (!ready || !capture_) return;
        const QString file =
            QDir::temp().filePath(QStringLiteral("quillora-photo-%1.jpg")
                                      .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        capture_->captureToFile(file);
    });
    camera_->start();
}

void DesktopPhotoCamera::Finish(const std::string& path) {
    if (!done_) return;
    Callback done = std::move(done_);
    done_ = nullptr;
    // Not inside a signal of the objects it deletes.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done), path] {
            if (camera_) camera_->stop();
            capture_.reset();
            camera_.reset();
            session_.reset();
            done(path);
            // The still was read inside the callback; its temporary file goes.
            if (!path.empty()) QFile::remove(QString::fromStdString(path));
        },
        Qt::QueuedConnection);
}
