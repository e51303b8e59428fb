/*
 * Lists the numbered PNG files of a folder as pictures, sorted by number.
 */
#include "Picture.h"

#include <QDir>
#include <algorithm>

std::vector<Picture> LoadAvatars(const std::string& folder) {
    const QDir dir(QString::fromStdString(folder));
    std::vector<std::pair<long long, Picture>> found;
    for (const QString& file : dir.entryList({"*.png"}, QDir::Files)) {
        const QString name = file.chopped(4);
        bool number = !name.isEmpty();
        for (QChar c : name) number = number && c >= '0' && c <= '9';
        // Names with leading zeros are passed over, so 3 and 03 cannot both stand for one avatar;
        // "0" itself is accepted.
        if (!number || (name.size() > 1 && name.startsWith('0')) || name.size() > 9) continue;
        QString path = dir.filePath(file);
        const QUrl url = path.startsWith(':') ? QUrl("qrc" + path) : QUrl::fromLocalFile(path);
        found.push_back({name.toLongLong(), Picture{name, url, {}}});
    }
    // Sorted by value because text order would put 10 before 2.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Picture> avatars;
    for (auto& [n, picture] : found) avatars.push_back(std::move(picture));
    return avatars;
}
