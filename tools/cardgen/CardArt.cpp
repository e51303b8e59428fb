/*
 * Lists the PNG files in the Qt resource folder :/Cards in name order, pairing each base name with
 * its path and skipping "back".
 */
#include "CardArt.h"

#include <QDir>
#include <QFileInfo>

std::vector<CardPicture> cardFacePictures() {
    std::vector<CardPicture> pictures;
    const QDir dir(":/Cards");
    for (const QFileInfo& file : dir.entryInfoList({"*.png"}, QDir::Files, QDir::Name)) {
        if (file.completeBaseName() == "back") continue;
        pictures.push_back(
            {file.completeBaseName().toStdString(), (":/Cards/" + file.fileName()).toStdString()});
    }
    return pictures;
}
