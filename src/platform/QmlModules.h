#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

class QQmlEngine;

// The app's QML modules (Quillora.Platform, Quillora.Core, ...): each lives in the resources
// at qrc:/Quillora/<Name>/, compiled ahead of time. A template is found by its name in
// whichever module holds it; the components of Quillora.Platform are not templates.
namespace QmlModules {

// Lets an engine import the app's modules and show pictures made in C++ (PictureImages), and
// takes out the URL interceptors (a QQmlApplicationEngine's file selector): the app's files
// have no selector variants. Every engine that loads app QML goes through it.
void Configure(QQmlEngine& engine);

// Every template file of the app by template name ("AlertUI" -> qrc:/Quillora/Core/AlertUI.qml).
// Main.qml, the window, is not a template.
const QHash<QString, QUrl>& Templates();

// The file of one template, or an empty URL (with a warning) when no module holds it.
QUrl TemplateUrl(const QString& templateName);

// Registers the bundled font's faces, once per process. Safe on any thread: the first
// registration reads the system's font configuration (some 5 ms), so the start runs it
// beside its other work. False when a face could not be loaded (each is logged).
bool RegisterFonts();

// Registers the bundled font (RegisterFonts) and makes it the application's default, so
// every machine draws the same text. Needs the application object; call it on its thread.
bool LoadFonts();

// The family of the bundled font.
QString FontFamily();

}  // namespace QmlModules
