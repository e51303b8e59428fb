#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "BuildSettings.h"
#include "Controller.h"
#include "HttpClient.h"
#include "Picture.h"

// The picture element of a player: shows a built-in avatar named by its number, or a picture
// downloaded from a web address, with a spinner while a download runs. Made as a child of
// the node whose area it covers, and shown by its template:
//
//     IMGLoader* pic = Instantiate<IMGLoader>(avatarArea);   // QML: NodeChildren of the area
//     pic->LoadIMG(profile.profileUrl);                        // "3", or an address
//     seatPic->LoadedImage(pic->loadedPic());                 // the same picture, no download
//
// Every load of an address downloads it again (no cache). Several downloads may run at
// once; the last one to finish sets the picture. A download that fails, times out or does
// not bring a picture keeps the old one. Hiding the element (or a node above it) or
// destroying it aborts every download it runs, and none of them sets a picture.
class IMGLoader : public Controller {
    Q_OBJECT
public:
    IMGLoader();
    ~IMGLoader() override;

    // A built-in avatar's number, or a web address (any value containing "http"). An
    // empty value, or a number no avatar has, keeps the picture shown.
    void LoadIMG(const std::string& value);
    // Shows a picture already at hand (an avatar of GS.playerProfileList, another
    // element's loadedPic()), hides the spinner. A null picture keeps the one shown.
    void LoadedImage(const Picture& picture);
    // The picture shown (null before the first).
    const Picture& loadedPic() const { return picture_; }
    void ShowPreLoader(bool shown);
    // A picture has been set.
    bool isLoaded() const { return isLoaded_; }
    int RunningDownloads() const { return static_cast<int>(downloads_.size()); }

    // The address a picture value is fetched from: every "http:\/\/" (slashes escaped as in
    // JSON) and then every backslash removed, spaces as "%20", plain HTTP when no scheme is
    // left. No value when it names a scheme other than http and https.
    static std::optional<std::string> CleanAddress(const std::string& value);
    // A picture from a response body, within the limits (format, encoded size, decoded
    // size); larger than keptSide it is scaled down to fit. Null, and *why, when refused.
    static QImage DecodePicture(const std::string& body, const PictureSettings& limits,
                                QString* why = nullptr);

    Node* icon;
    Node* preloader;
    Node* _rectLoader;

private:
    void StartDownload(const std::string& value);
    void Finish(uint64_t token, bool ok, const std::string& body, const std::string& error);
    void StopDownloads();
    void WatchHierarchy();
    void HierarchyChanged();
    Routine Spin();

    Picture picture_;
    bool isLoaded_ = false;
    QString key_;  // of this element's downloaded picture in PictureImages
    // The downloads running: a token of ours, the HTTP service's id (0 until Fetch returned).
    std::unordered_map<uint64_t, HttpClient::RequestId> downloads_;
    uint64_t nextToken_ = 1;
    RoutineHandle spin_;
    QList<QMetaObject::Connection> watches_;
};
