#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "PhotoCamera.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// The desktop's camera through Qt Multimedia: the default video input takes one still into a
// temporary file. Without a video input (or while a capture runs) it reports a cancel.
class DesktopPhotoCamera : public QObject, public PhotoCamera {
    Q_OBJECT
public:
    DesktopPhotoCamera();
    ~DesktopPhotoCamera() override;

    void Capture(int maxSide, Callback done) override;

private:
    void Finish(const std::string& path);

    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> capture_;
    Callback done_;
};
