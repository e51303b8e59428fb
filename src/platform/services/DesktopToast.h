#pragma once

#include <QObject>
#include <QString>

#include "Toast.h"

// Desktop toasts are drawn by the app itself: this object holds the toast to show and
// when it expires (wall-clock milliseconds since the epoch), and hands each one to the
// presenter (the app's toast overlay). A new toast replaces the current one.
class DesktopToast : public QObject, public Toast {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY toastChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY toastChanged)
    Q_PROPERTY(qint64 expiresAtMs READ expiresAtMs NOTIFY toastChanged)

public:
    static constexpr int kShortMs = 2000;
    static constexpr int kLongMs = 3500;

    static int DurationMs(int durationCode) { return durationCode == 0 ? kShortMs : kLongMs; }

    void ShowToast(const std::string& message, int durationCode) override;
    void SetPresenter(Presenter presenter) override { presenter_ = std::move(presenter); }
    // Removes the current toast (the overlay calls this when it has expired).
    Q_INVOKABLE void clear();

    QString text() const { return text_; }
    int durationMs() const { return durationMs_; }
    qint64 expiresAtMs() const { return expiresAtMs_; }

signals:
    void toastChanged();

private:
    QString text_;
    int durationMs_ = 0;
    qint64 expiresAtMs_ = 0;
    Presenter presenter_;
};
