/*
 * Puts its own function in place of Qt's message handler for the object's lifetime and restores
 * the previous one at the end. That function finds the object through one static pointer, so
 * captures must not overlap.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category) {
        current_ = this;
        previous_ = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    const QStringList& lines() const { return lines_; }
    int Count(const QString& prefix) const {
        int n = 0;
        for (const QString& l : lines_) n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Messages of other categories are dropped, not passed to the previous handler.
        if (current_ && context.category && current_->category_ == context.category)
            current_->lines_ << message;
    }
    static inline LogCapture* current_ = nullptr;
    QString category_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};
