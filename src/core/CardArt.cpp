/*
 * Lists the PNG files of a card folder in name order, each as its base name and file path, leaving
 * out the card back.
 */
#include "CardArt.h"

#include <QDir>
#include <QFileInfo>

std::vector<CardPicture> cardFacePictures(const QString& folder) {
    std::vector<CardPicture> pictures;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({"*.png"}, QDir::Files, QDir::Name)) {
        if (file.completeBaseName() == "back") continue;
        pictures.push_back({file.completeBaseName().toStdString(), file.filePath().toStdString()});
    }
    return pictures;
}
