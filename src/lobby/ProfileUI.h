#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <string>

#include "Controller.h"
#include "JsonAccess.h"
#include "Records.h"

class GS;
class IMGLoader;

// The profile popup: the player's own profile (rename, built-in avatars, a photo upload, the
// login methods) or another player's (buddy and block buttons), both opened by the server's
// "MP" reply. One at a time: a new reply replaces the open popup. Made on the online table
// while it is the screen, on the dashboard otherwise.
//
//     ProfileUI::Open(dashboard, mpData);   // the "MP" handler
//     if (ProfileUI* p = ProfileUI::Inst()) p->SaveName();   // "UMP"
//
// The photo chooser asks the camera service, or the view's file dialog (the `filePicker`
// node is active while it should be open; the view answers "picked:<file URL>" or
// "pickcancel"). The chosen picture is read at most kPhotoSide a side, cropped square, and
// posted as PNG to the upload service; the upload outlives the popup.
class ProfileUI : public Controller {
    Q_OBJECT
public:
    static constexpr int kPhotoSide = 512;
    static constexpr int kPngQuality = 80;  // QImage::save's PNG quality: a quick zlib level
    static constexpr const char* kUploadSuffix = "changeProfile";
    static constexpr const char* kTokenHeader = "X-Upload-Token";
    static constexpr const char* kUploadDone = "Profile update successfully";
    static constexpr const char* kUploadFailed = "Upload error!";
    static constexpr const char* kPickerTitle = "Select Profile Image";
    static constexpr const char* kPickedPrefix = "picked:";

    ProfileUI();
    ~ProfileUI() override;

    // The open popup, or null.
    static ProfileUI* Inst() { return inst_; }
    // Closes any open popup at once and makes a new one on `parent`, filled from `data`.
    static ProfileUI* Open(Node* parent, const Json& data);

    // Fills and shows the popup from the "MP" reply.
    void Init(const Json& data);
    void OnUIClick(const std::string& command) override { onUIClick(command); }
    void onUIClick(const std::string& command);
    // The photo chooser's "camera", "gallery" and "close".
    void OnProfileOptionBtnClick(const std::string& command);
    void HandleBuddiesBtn(bool isBuddy);
    void DisableBuddiesBtn();
    void HandleBlockBtn(bool isBlocked);
    // The server accepted the new name ("UMP").
    void SaveName();
    // "UA" with the player's picture value.
    void savePic();
    // Scales the panel to zero, then destroys the popup.
    void Close();

    // A picked or photographed picture file: read, shown, and uploaded. Anything that does
    // not read as a PNG or JPEG picture changes nothing.
    void OnPicturePath(const std::string& path);
    // The picture of a file, at most kPhotoSide a side, cropped to its centred square and
    // scaled to kPhotoSide x kPhotoSide; null when it is no PNG or JPEG picture.
    static QImage ReadPhoto(const QString& file);
    // Posts `png` as the player's picture (from a routine of GS, so that it outlives the
    // popup); `photo` is shown once the server has accepted it.
    static void UploadProfile(const std::string& url, QByteArray png, QImage photo);
    // The picture value of an upload's answer ("<pre>" and "</pre>" removed, then the JSON's
    // "pp" without surrounding quotes); empty when the answer carries none.
    static std::string UploadedPicture(const std::string& body);
    // Where uploads go for the current server type.
    static std::string UploadUrl();

    bool isOwn() const { return own_; }
    bool closing() const { return closing_; }
    int picCount = 0;
    PlayerDetail _details;

    // ---- elements ----
    Node* _blurBG;
    Node* popupObj;
    Node* titleText;
    Node* closeBtn;
    Node* avatarArea;
    IMGLoader* profileImg;
    Node* usernameTxt;
    Node* nameField;
    Node* btnSave;  // the name's edit button, labelled by editBtnText
    Node* editBtnText;
    Node* btnEditProfile;  // opens the photo chooser
    Node* btnPre;
    Node* btnNext;
    Node* statasticsObj;
    Node* handsPlayedLbl;
    Node* handsPlayedTxt;
    Node* biggestPotWonLbl;
    Node* biggestPotWonTxt;
    Node* bestWinningHandLbl;
    Node* bestWinningHandTxt;
    Node* loginObj;
    Node* loginCaption;
    Node* btnFbLogIn;
    Node* txtFB;
    Node* btnGoogle;
    Node* txtGoogle;
    Node* btnPokerLogIn;
    Node* txtCustomLogin;
    Node* btnPokerLogOut;
    Node* txtCustomLogout;
    Node* buddyObj;
    Node* btnAdd;
    Node* btnRemove;
    Node* btnBlock;
    Node* btnUnblock;
    Node* chipsObj;
    Node* chipsText;
    Node* dimondsObj;
    Node* dimondsText;
    Node* walleteObj;
    Node* walletTxt;
    Node* walletLbl;
    Node* profileSelectionRect;
    Node* chooserTitle;
    Node* sampleArea;
    IMGLoader* sampleProfilePic;
    Node* btnCamera;
    Node* btnGallery;
    Node* btnChooserClose;
    Node* filePicker;  // active while the file dialog is open

private:
    void StepAvatar(int index);
    void EditName();
    void LogOutAndClose();
    void OpenChooser();
    void CloseChooser();
    Routine WatchBackKey();

    static ProfileUI* inst_;
    bool own_ = false;
    bool closing_ = false;
    std::string sentName_;  // the name "UMP" carried
};

// "MP" (the popup on the online table while it is the screen, else through the dashboard's
// "profile" opener), "UMP", "AB", "RB", "BU", "UBU".
void RegisterProfileHandlers(GS& gs);
