// The splash's pictures decoded from the start of the run: an Image shows one as it would
// show the file, at its sourceSize, whether its decode was started early or not at all.
#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <memory>

#include "EarlyPictures.h"
#include "QmlModules.h"
#include "QuilloraAssets.h"

namespace {

QQuickImageProvider* Provider(QQmlEngine& engine) {
    return static_cast<QQuickImageProvider*>(
        engine.imageProvider(QLatin1String(EarlyPictures::kProviderId)));
}

TEST(EarlyPicturesTest, AStartedPictureIsTheFilesAtTheAskedSize) {
    const QString path = QString::fromStdString(assets::ArtPath("splash_logo"));
    const QImage file(path);
    ASSERT_FALSE(file.isNull());
    EarlyPictures::Start({path});
    QQmlEngine engine;
    QmlModules::Configure(engine);
    const QString id = EarlyPictures::Url(path).toString().section('/', 3);
    ASSERT_EQ("image://early/" + id, EarlyPictures::Url(path).toString());

    // A missing side keeps the picture's shape; the original size is reported.
    QSize size;
    const QImage half = Provider(engine)->requestImage(id, &size, QSize(file.width() / 2, 0));
    EXPECT_EQ(size, file.size());
    EXPECT_EQ(half.size(), file.size() / 2);
    // Forgotten once handed out: the next request decodes the file itself, at its own size.
    const QImage again = Provider(engine)->requestImage(id, &size, QSize());
    EXPECT_EQ(again.convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));
}

TEST(EarlyPicturesTest, AnImageShowsAPictureThatWasNeverStartedAsTheFile) {
    const QString path = QString::fromStdString(assets::ArtPath("splash_bg"));
    QQmlEngine engine;
    QmlModules::Configure(engine);
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nImage { source: \"") +
                          EarlyPictures::Url(path).toEncoded() + "\" }",
                      QUrl("qrc:/EarlyPicturesTest.qml"));
    std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << component.errorString().toStdString();
    EXPECT_EQ(image->property("status").toInt(), 1) << "Image.Ready";
    EXPECT_EQ(image->property("sourceSize").toSize(), QImage(path).size());
}

}  // namespace
