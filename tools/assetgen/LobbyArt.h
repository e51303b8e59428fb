#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

// One picture to draw: its file name without ".png" and the drawing, which may run on any
// thread (each drawing paints only into its own image).
struct PictureJob {
    QString name;
    std::function<QImage()> draw;
};

// Every picture of the lobby screens (splash, login, dashboard, popups), compiled in under
// ":/Art/<name>.png". Each is drawn at twice the size the screens show it at 1280 x 720,
// except the full-screen backgrounds (1280 x 720: smooth light that scales up cleanly). A
// wider or taller window crops a background, so none has a frame or a detail at its edges.
QList<PictureJob> LobbyPictures();
