#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

// A picture at hand: a built-in avatar (its resource) or a picture made at run time (a
// download), held as an image. Copies share the image.
struct Picture {
    QString name;  // a built-in avatar's number ("3"); empty for a download
    QUrl url;      // a built-in avatar's resource, qrc:/Avatars/3.png
    QImage image;  // a downloaded picture

    bool isNull() const { return url.isEmpty() && image.isNull(); }
};

// The built-in avatars of a resource folder (":/Avatars/"): every PNG named by a decimal
// number, in the order of their numbers, each named by it.
std::vector<Picture> LoadAvatars(const std::string& folder);
