#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

class QQmlEngine;

// The app's QML modules (Quillora.Platform, Quillora.Core, ...): each lives in the resources
// at qrc:/Quillora/<Name>/, compiled ahead of time. A template is found by its name in
// whichever module holds it; the components of Quillora.Platform are not templates.
namespace QmlModules {

// Lets an engine import the app's modules. Every engine that loads app QML goes through it.
void Configure(QQmlEngine& engine);

// Every template file of the app by template name ("AlertUI" -> qrc:/Quillora/Core/AlertUI.qml).
// Main.qml, the window, is not a template.
const QHash<QString, QUrl>& Templates();

// The file of one template, or an empty URL (with a warning) when no module holds it.
QUrl TemplateUrl(const QString& templateName);

// Registers the bundled font and makes it the application's default, once per process, so
// every machine draws the same text. Needs the application object. False when a face of it
// could not be loaded (each is logged).
bool LoadFonts();

// The family of the bundled font.
QString FontFamily();

}  // namespace QmlModules
