#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct NamedPicture {
    QString name;  // file name without ".png"
    QImage image;
};

// Every picture of the lobby screens (splash, login, dashboard, popups), compiled in under
// ":/Art/<name>.png". Each is drawn at twice the size the screens show it at 1280 x 720,
// except the full-screen backgrounds (1280 x 720: smooth light that scales up cleanly).
QList<NamedPicture> LobbyPictures();
