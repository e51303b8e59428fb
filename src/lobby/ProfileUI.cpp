/*
 * Shows a player's profile, the player's own or another's, and carries out what can be done from
 * it: renaming, changing the avatar or photo, linking accounts, and buddy and block requests. The
 * "MP" event opens the popup through Open, and Init decides from the player's id, the session kind
 * and whether a table is on screen which parts are visible. Commands arrive in onUIClick; name,
 * buddy and block changes are only sent there and show up when the server's event reaches the
 * handlers registered at the end. A chosen photo is cropped, encoded and uploaded by a routine
 * that belongs to GS, so it can finish after the popup has closed. inst_ names the popup those
 * events and the upload act on.
 */
#include "ProfileUI.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QUrl>
#include <QUuid>
#include <memory>

#include "DashboardUI.h"
#include "GS.h"
#include "IMGLoader.h"
#include "LoginUI.h"
#include "MailLoginUI.h"
#include "MyFacebookInit.h"
#include "PopupTweens.h"
#include "PreLoader.h"
#include "Requests.h"
#include "Runtime.h"
#include "SigninSampleScript.h"
#include "SocketHandler.h"
#include "Tween.h"

Q_LOGGING_CATEGORY(lcProfile, "quillora.profile")

ProfileUI* ProfileUI::inst_ = nullptr;

namespace {

using J = JsonAccess;

// These labels also serve as state: onUIClick compares txtFB with kLogIn and txtGoogle with
// kSignIn to choose between login and logout. Any other text put on those nodes is taken as logged
// in.
constexpr const char* kLogIn = "LOG IN";
constexpr const char* kLogOut = "LOG OUT";
constexpr const char* kSignIn = "SIGN IN";
constexpr const char* kSignOut = "SIGN OUT";
constexpr const char* kEdit = "EDIT";
constexpr const char* kAddBuddy = "ADD BUDDY";
constexpr const char* kSave = "SAVE";
// An upload's answer is a short JSON object; anything longer is not one.
constexpr int64_t kMaxAnswerBytes = 64 * 1024;

bool AtTable() {
    return GS::Inst().currentState == UIState::Play;
}

void ReplaceAll(std::string& text, const std::string& what) {
    // Removes each occurrence. The search goes on from the same position, because the erase has
    // moved the following text there. `what` must not be empty: an empty text is found everywhere
    // and the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Builds the nodes with their fixed texts only; what depends on the player is set by Init, which
// has to follow.
ProfileUI::ProfileUI() : Controller("ProfileUI") {
    _blurBG = AddNode("_blurBG");
    popupObj = AddNode("popupObj");
    titleText = AddNode("titleText", popupObj);
    closeBtn = AddNode("closeBtn", popupObj);

    avatarArea = AddNode("avatarArea", popupObj);
    profileImg = Instantiate<IMGLoader>(avatarArea);
    usernameTxt = AddNode("usernameTxt", popupObj);
    nameField = AddNode("nameField", popupObj);
    // Hidden until EditName puts it in the place of usernameTxt.
    nameField->setActive(false);
    btnSave = AddNode("btnSave", popupObj);
    editBtnText = AddNode("editBtnText", btnSave);
    editBtnText->setText(kEdit);
    btnSave->setKind("secondary");
    btnEditProfile = AddNode("btnEditProfile", popupObj);
    btnEditProfile->setText("Change photo");
    btnEditProfile->setSprite("qrc:/Art/icon_camera.png");
    btnPre = AddNode("btnPre", popupObj);
    btnPre->setText("Previous avatar");
    btnPre->setSprite("qrc:/Art/arrow_prev.png");
    btnNext = AddNode("btnNext", popupObj);
    btnNext->setText("Next avatar");
    btnNext->setSprite("qrc:/Art/arrow_next.png");

    statasticsObj = AddNode("statasticsObj", popupObj);
    handsPlayedLbl = AddNode("handsPlayedLbl", statasticsObj);
    handsPlayedLbl->setText("HANDS PLAYED");
    handsPlayedTxt = AddNode("handsPlayedTxt", statasticsObj);
    biggestPotWonLbl = AddNode("biggestPotWonLbl", statasticsObj);
    biggestPotWonLbl->setText("BIGGEST POT WON");
    biggestPotWonTxt = AddNode("biggestPotWonTxt", statasticsObj);
    bestWinningHandLbl = AddNode("bestWinningHandLbl", statasticsObj);
    bestWinningHandLbl->setText("BEST WINNING HAND");
    bestWinningHandTxt = AddNode("bestWinningHandTxt", statasticsObj);

    loginObj = AddNode("loginObj", popupObj);
    loginCaption = AddNode("loginCaption", loginObj);
    loginCaption->setText("LINK AN ACCOUNT");
    btnFbLogIn = AddNode("btnFbLogIn", loginObj);
    // Each login button names its way in; its label says what a press does.
    btnFbLogIn->setText("Facebook");
    btnFbLogIn->setSprite("qrc:/Art/btn_facebook.png");
    txtFB = AddNode("txtFB", btnFbLogIn);
    txtFB->setText(kLogIn);
    btnGoogle = AddNode("btnGoogle", loginObj);
    btnGoogle->setText("Google");
    btnGoogle->setSprite("qrc:/Art/btn_google.png");
    txtGoogle = AddNode("txtGoogle", btnGoogle);
    txtGoogle->setText(kSignIn);
    btnPokerLogIn = AddNode("btnPokerLogIn", loginObj);
    btnPokerLogIn->setText("E-mail");
    btnPokerLogIn->setSprite("qrc:/Art/btn_mail.png");
    txtCustomLogin = AddNode("txtCustomLogin", btnPokerLogIn);
    txtCustomLogin->setText(kLogIn);
    btnPokerLogOut = AddNode("btnPokerLogOut", loginObj);
    btnPokerLogOut->setText("E-mail");
    btnPokerLogOut->setSprite("qrc:/Art/btn_mail.png");
    txtCustomLogout = AddNode("txtCustomLogout", btnPokerLogOut);
    txtCustomLogout->setText(kLogOut);

    buddyObj = AddNode("buddyObj", popupObj);
    btnAdd = AddNode("btnAdd", buddyObj);
    btnAdd->setText(kAddBuddy);
    btnAdd->setKind("primary");
    btnRemove = AddNode("btnRemove", buddyObj);
    btnRemove->setText("REMOVE BUDDY");
    btnRemove->setKind("secondary");
    btnBlock = AddNode("btnBlock", buddyObj);
    btnBlock->setText("BLOCK");
    btnBlock->setKind("danger");
    btnUnblock = AddNode("btnUnblock", buddyObj);
    btnUnblock->setText("UNBLOCK");
    btnUnblock->setKind("secondary");

    chipsObj = AddNode("chipsObj", popupObj);
    chipsObj->setSprite("qrc:/Art/chip.png");
    chipsText = AddNode("chipsText", chipsObj);
    dimondsObj = AddNode("dimondsObj", popupObj);
    dimondsObj->setSprite("qrc:/Art/diamond.png");
    dimondsText = AddNode("dimondsText", dimondsObj);
    walleteObj = AddNode("walleteObj", popupObj);
    walletTxt = AddNode("walletTxt", walleteObj);
    walletLbl = AddNode("walletLbl", walleteObj);

    profileSelectionRect = AddNode("profileSelectionRect", popupObj);
    chooserTitle = AddNode("chooserTitle", profileSelectionRect);
    chooserTitle->setText("Change your photo");
    sampleArea = AddNode("sampleArea", profileSelectionRect);
    sampleProfilePic = Instantiate<IMGLoader>(sampleArea);
    btnCamera = AddNode("btnCamera", profileSelectionRect);
    btnCamera->setText("CAMERA");
    btnCamera->setSprite("qrc:/Art/icon_camera.png");
    btnGallery = AddNode("btnGallery", profileSelectionRect);
    btnGallery->setText("GALLERY");
    btnGallery->setSprite("qrc:/Art/icon_gallery.png");
    btnChooserClose = AddNode("btnChooserClose", profileSelectionRect);
    btnChooserClose->setText("Close");
    // The chooser is hidden by its scale, not by being inactive, since OpenChooser and
    // CloseChooser animate that scale.
    profileSelectionRect->setScale(0);
    filePicker = AddNode("filePicker", profileSelectionRect);
    filePicker->setText(kPickerTitle);
    // Being active means a file dialog is open; onUIClick takes a picked file only in that state.
    filePicker->setActive(false);

    // The dimmer and the panel start at zero because PopupTweens::In sets only the values they
    // move to.
    _blurBG->setOpacity(0);
    popupObj->setScale(0);
    inst_ = this;
    StartRoutine(WatchBackKey());
}

ProfileUI::~ProfileUI() {
    // When Open replaces a popup, the new one may have registered itself before the old one is
    // destroyed; the old one must not clear it.
    if (inst_ == this) inst_ = nullptr;
}

ProfileUI* ProfileUI::Open(Node* parent, const Json& data) {
    // inst_ stays set while a popup shrinks, so one that is just closing is replaced as well.
    // Clearing it before Destroy keeps events from reaching the old popup; the constructor then
    // registers the new one.
    if (ProfileUI* open = inst_) {
        // One popup at a time: the new reply takes its place at once.
        inst_ = nullptr;
        open->Destroy();
    }
    auto* popup = Instantiate<ProfileUI>(parent);
    popup->Init(data);
    return popup;
}

// ---- filling ----

void ProfileUI::Init(const Json& data) {
    GS& gs = GS::Inst();
    PopupTweens::In(popupObj, _blurBG);  // 1
    // Starts from a blank record, and each field below has a default, so a key missing from the
    // reply shows as empty, zero or false.
    _details = PlayerDetail();
    _details._id = J::STRING_ParseAndGetValue(data, "_id", "");
    _details.username = J::STRING_ParseAndGetValue(data, "un", "");
    _details.userchips = J::LONG_ParseAndGetValue(data, "chips", 0);
    _details.userdiamonds = J::LONG_ParseAndGetValue(data, "diamonds", 0);
    _details.best_wining_hand = J::INT_ParseAndGetValue(data, "best_wining_hand", 0);
    _details.total_hands_played = J::INT_ParseAndGetValue(data, "total_hands_played", 0);
    _details.biggest_won = J::INT_ParseAndGetValue(data, "biggest_won", 0);
    _details.profileUrl = J::STRING_ParseAndGetValue(data, "pp", "");
    _details.isBlocked = J::BOOL_ParseAndGetValue(data, "blocked", false);
    _details.isBuddy = J::BOOL_ParseAndGetValue(data, "buddy", false);

    const bool atTable = AtTable();
    const int32_t session = gs.session;
    // The empty check matters before the profile has an id: two empty ids would compare equal and
    // make a stranger's popup look like the player's own.
    own_ = !_details._id.empty() && _details._id == gs.myProfile->_id;
    titleText->setText(own_ ? "My Profile" : "Player Profile");

    // Name and picture can be changed only in one's own profile, away from a table and not in a
    // Facebook session.
    const bool editable = own_ && !atTable && session != int32_t(GameSession::fb);  // 2
    for (Node* n : {btnSave, btnEditProfile, btnPre, btnNext}) n->setActive(editable);

    buddyObj->setActive(!own_);
    loginObj->setActive(own_);
    if (!own_) {  // 3
        HandleBuddiesBtn(_details.isBuddy);
        HandleBlockBtn(_details.isBlocked);
        btnFbLogIn->setActive(false);
        btnGoogle->setActive(false);
        btnPokerLogIn->setActive(false);
        btnPokerLogOut->setActive(false);
        profileImg->LoadIMG(_details.profileUrl);
    } else {  // 4
        for (Node* n : {btnAdd, btnRemove, btnBlock, btnUnblock}) n->setActive(false);
        // One of the two e-mail buttons is shown: logout in an e-mail session, login in any other.
        // Unlike the Facebook and Google buttons, they stay at a table too.
        const bool mail = session == int32_t(GameSession::custom);
        btnFbLogIn->setActive(!atTable);
        btnGoogle->setActive(!atTable);
        btnPokerLogIn->setActive(!mail);
        btnPokerLogOut->setActive(mail);
        txtFB->setText(session == int32_t(GameSession::fb) ? kLogOut : kLogIn);
        txtGoogle->setText(session == int32_t(GameSession::gmail) ? kSignOut : kSignIn);
        // The reply carries the current balances, so they are copied to the shared profile before
        // the dashboard is told to redraw its chips below.
        gs.myProfile.Modify([&](PlayerDetail& me) {
            me.userchips = _details.userchips;
            me.userdiamonds = _details.userdiamonds;
        });
        // The picture the dashboard has already loaded is reused; failing that, the address comes
        // from the shared profile, not from this reply.
        DashboardUI* dashboard = DashboardUI::Instance();
        if (dashboard && !dashboard->profileImg->loadedPic().isNull())
            profileImg->LoadedImage(dashboard->profileImg->loadedPic());
        else
            profileImg->LoadIMG(gs.myProfile->profileUrl);
        if (dashboard) dashboard->updateChips();
    }
    // 5
    const bool anyLogin = btnFbLogIn->active() || btnGoogle->active() || btnPokerLogIn->active() ||
                          btnPokerLogOut->active();
    // The statistics and the login buttons exclude each other. In one's own profile an e-mail
    // button is always on, so the statistics appear only for other players.
    statasticsObj->setActive(!anyLogin);

    usernameTxt->setText(Text(_details.username));  // 6
    handsPlayedTxt->setText(GS::FormatNumber(_details.total_hands_played));
    biggestPotWonTxt->setText(GS::FormatNumber(_details.biggest_won));
    bestWinningHandTxt->setText(GS::FormatNumber(_details.best_wining_hand));

    walleteObj->setActive(atTable);  // 7
    chipsObj->setActive(!atTable);
    dimondsObj->setActive(!atTable);
    // At a table one wallet replaces the chips and diamonds pair and shows the currency played
    // for: at a Diamonds table the diamonds with their picture, at any other the chips.
    if (atTable) {
        const bool diamonds = gs.playType == TableMode::Diamonds;
        walletTxt->setText(GS::FormatNumber(diamonds ? _details.userdiamonds : _details.userchips));
        walletLbl->setText(diamonds ? "DIAMONDS" : "CHIPS");
        walleteObj->setSprite(diamonds ? "qrc:/Art/diamond.png" : "qrc:/Art/chip.png");
    } else {
        chipsText->setText(GS::FormatNumber(_details.userchips));
        dimondsText->setText(GS::FormatNumber(_details.userdiamonds));
    }
}

void ProfileUI::HandleBuddiesBtn(bool isBuddy) {
    btnAdd->setActive(!isBuddy);
    // Also undoes DisableBuddiesBtn, so that after a removal the button can be pressed again and
    // no longer reads as a sent request.
    btnAdd->setInteractable(true);
    btnAdd->setText(kAddBuddy);
    btnRemove->setActive(isBuddy);
}

void ProfileUI::DisableBuddiesBtn() {
    // The button stays visible but dead: a sent request does not make the player a buddy yet, so
    // btnRemove is not shown.
    btnAdd->setInteractable(false);
    btnAdd->setText("REQUEST SENT");
}

void ProfileUI::HandleBlockBtn(bool isBlocked) {
    btnBlock->setActive(!isBlocked);
    btnUnblock->setActive(isBlocked);
}

// ---- commands ----

void ProfileUI::onUIClick(const std::string& command) {
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    // The panel stays on screen while it shrinks, so presses still arrive; they make the sound and
    // do nothing more.
    if (closing_) return;
    if (command == "editname") {
        EditName();
    } else if (command == "close") {
        Close();
    } else if (command == "add") {
        // This and the next three commands only send. The buttons change when the AB, RB, BU or
        // UBU event comes back, so a request without an answer leaves them as they were.
        Requests::Send(Requests::AddBuddy(_details._id));
    } else if (command == "remove") {
        Requests::Send(Requests::RemoveBuddy(_details._id));
    } else if (command == "block") {
        Requests::Send(Requests::Block(_details._id, Requests::Busy::None));
    } else if (command == "unblock") {
        Requests::Send(Requests::Unblock(_details._id, Requests::Busy::None));
    } else if (command == "updatepicture") {
        OpenChooser();
    } else if (command == "pre") {
        if (picCount > 0) StepAvatar(picCount - 1);
    } else if (command == "next") {
        // With 5 pictures the last index is 4, and 4 + 1 < 5 is false, so the press does nothing;
        // "pre" stops at 0 in the same way. StepAvatar relies on these checks.
        if (picCount + 1 < int(gs.playerProfileList.size())) StepAvatar(picCount + 1);
    } else if (command == "fblogIn") {
        // The label set by Init decides whether this press logs in or out.
        if (txtFB->text() == kLogIn) {
            MyFacebookInit::Inst().FacebookLoginCall();
        } else {
            if (PreLoader* busy = PreLoader::Instance()) busy->EnablePreloader(1000, "", true);
            MyFacebookInit::Inst().FacebookLogOut();
        }
        Close();
    } else if (command == "google") {
        if (txtGoogle->text() == kSignIn) {
            SigninSampleScript::Inst().OnSignIn();
            Close();
        } else {
            SigninSampleScript::Inst().OnSignOut();
            // Google's sign-out is followed by the game's logout here, whereas the Facebook branch
            // leaves that to the end of MyFacebookInit's own logout routine.
            LogOutAndClose();
        }
    } else if (command == "insta") {
        // Over the screen the popup is on, so that it is seen there too.
        Instantiate<MailLoginUI>(parentNode() ? parentNode() : this);
        Close();
    } else if (command == "instalogout") {
        LogOutAndClose();
    } else if (command == "camera" || command == "gallery") {
        OnProfileOptionBtnClick(command);
    } else if (command == "closechooser") {
        OnProfileOptionBtnClick("close");
    } else if (command == "pickcancel") {
        filePicker->setActive(false);
    } else if (command.rfind(kPickedPrefix, 0) == 0) {
        // Only the answer of an open dialog.
        if (!filePicker->active()) return;
        filePicker->setActive(false);
        const QUrl url(Text(command.substr(std::string(kPickedPrefix).size())));
        OnPicturePath(url.isLocalFile() ? url.toLocalFile().toStdString()
                                        : url.toString().toStdString());
    }
}

void ProfileUI::LogOutAndClose() {
    LoginUI::LogOut();  // "session" 0, saved, the login screen
    Close();
}

void ProfileUI::EditName() {
    // One button has two roles: the first press opens the field, a later one sends the name. A
    // name of blanks only is not sent; the press then just leaves the field open and focused.
    const std::string name{J::TrimBlanks(nameField->value().toString().toStdString())};
    if (nameField->active() && !name.empty()) {
        // Remembered until the "UMP" event confirms the change; the profile keeps the old name
        // until then.
        sentName_ = name;
        Requests::Send(Requests::ChangeName(name));
        return;
    }
    // Filled only on opening, so a press with a blanked field does not bring the old name back.
    if (!nameField->active()) nameField->setValue(Text(_details.username));  // to edit
    nameField->setActive(true);
    usernameTxt->setActive(false);  // the field takes its place
    nameField->Focus();
    editBtnText->setText(kSave);
}

void ProfileUI::SaveName() {
    if (sentName_.empty()) return;  // nothing of ours was sent
    GS& gs = GS::Inst();
    // Uses the name that was sent, not the field's text, which may have been edited further while
    // the answer was on its way.
    const std::string name = sentName_;
    gs.myProfile.Modify([&](PlayerDetail& me) { me.username = name; });
    _details.username = name;
    nameField->setActive(false);
    nameField->Clear();
    usernameTxt->setActive(true);
    // Called after the profile has the new name, so that the dashboard's redraw can pick it up.
    if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->DashboardDataUI();
    usernameTxt->setText(Text(name));
    editBtnText->setText(kEdit);
}

void ProfileUI::StepAvatar(int index) {
    GS& gs = GS::Inst();
    picCount = index;
    // A built-in avatar is stored as its index in text form: index 3 makes the profile's picture
    // address "3".
    const std::string value = std::to_string(picCount);
    gs.myProfile.Modify([&](PlayerDetail& me) { me.profileUrl = value; });
    if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->ImageUpdate();
    profileImg->LoadIMG(value);
    // Has to follow the change of the profile, because savePic sends the address it finds there.
    // The new avatar is shown at once, without waiting for a reply.
    savePic();
}

void ProfileUI::savePic() {
    Requests::Send(Requests::ChangeAvatar(GS::Inst().myProfile->profileUrl));
}

void ProfileUI::Close() {
    if (closing_) return;
    closing_ = true;
    // Closes an open file dialog too, so an answer arriving later is ignored. The object itself
    // lives until the tween has ended, and callbacks therefore check closing_.
    filePicker->setActive(false);
    PopupTweens::Out(popupObj, _blurBG, [this] { Destroy(); });
}

Routine ProfileUI::WatchBackKey() {
    co_await WaitForBackKey();
    Close();
}

// ---- the photo ----

void ProfileUI::OpenChooser() {
    // The preview starts with the picture the profile shows now.
    sampleProfilePic->LoadedImage(profileImg->loadedPic());
    // A closing animation may still be running; left alone, it would pull the scale back to zero
    // against this one.
    Tweens::Kill(profileSelectionRect);
    Tweens::Scale(profileSelectionRect, 1, PopupTweens::kSeconds).SetEase(QEasingCurve::OutExpo);
}

void ProfileUI::CloseChooser() {
    // The dialog belongs to the chooser, so a pick made after this is no longer accepted.
    filePicker->setActive(false);
    Tweens::Kill(profileSelectionRect);
    Tweens::Scale(profileSelectionRect, 0, PopupTweens::kSeconds).SetEase(QEasingCurve::OutExpo);
}

void ProfileUI::OnProfileOptionBtnClick(const std::string& command) {
    GS& gs = GS::Inst();
    if (command == "close") {
        CloseChooser();
        return;
    }
    gs.PlaySFX(0);
    if (command == "gallery") {
        filePicker->setActive(true);
    } else if (command == "camera") {
        // Without a camera service the press has no effect and the chooser stays open.
        if (!gs.services.camera) return;
        // The capture may finish long after the press: the QPointer turns null if the popup was
        // destroyed, and closing_ covers the time in which it is still shrinking.
        gs.services.camera->Capture(kPhotoSide,
                                    [self = QPointer<ProfileUI>(this)](const std::string& path) {
                                        if (self && !self->closing_) self->OnPicturePath(path);
                                    });
    }
}

QImage ProfileUI::ReadPhoto(const QString& file) {
    QImageReader reader(file);
    // The format comes from the file's bytes, not its extension, so a renamed file is judged by
    // what it is. This must be set before format() is asked.
    reader.setDecideFormatFromContent(true);
    // Turns the photo the way its orientation data says. size() gives the measure before turning,
    // but a quarter turn only swaps the sides, so the scaling by the shorter side still holds.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") return {};
    const QSize size = reader.size();
    // A picture whose size is not known from its header is refused before its pixels are decoded.
    if (!size.isValid() || size.isEmpty()) return {};
    // Read no larger than needed: the shorter side at kPhotoSide (the square's side).
    const QSize wanted = size.scaled(kPhotoSide, kPhotoSide, Qt::KeepAspectRatioByExpanding);
    // Shrinks but does not enlarge: with S for kPhotoSide, a picture of 4S by 2S is read at 2S by
    // S, while one of S/2 by S/2 is read as it is and enlarged further down.
    if (wanted.width() < size.width()) reader.setScaledSize(wanted);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        qCInfo(lcProfile) << "the picture does not read:" << reader.errorString();
        return {};
    }
    // Cuts the largest square from the middle: 400 by 300 gives side 300, taken from x = 50, y =
    // 0.
    const int side = std::min(picture.width(), picture.height());
    QImage square =
        picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    // Needed for pictures that were smaller than kPhotoSide, or whose reading did not end exactly
    // on it.
    if (side != kPhotoSide) square = GS::ScaleTexture(square, kPhotoSide, kPhotoSide);
    // A photo has no transparency: without an alpha channel its PNG is smaller and quicker.
    return square.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                            : QImage::Format_RGB32);
}

void ProfileUI::OnPicturePath(const std::string& path) {
    // Both the file dialog and the camera end here, and an empty path stands for no choice.
    if (path.empty()) return;  // cancelled
    const QImage photo = ReadPhoto(Text(path));
    // A file that does not read is passed over without a message, and the chooser stays open for
    // another try.
    if (photo.isNull() || closing_) return;
    sampleProfilePic->LoadedImage(Picture{{}, {}, photo});
    CloseChooser();
    // Put up before the encoding and the upload; RunUpload takes it down on success and on
    // failure.
    if (PreLoader* busy = PreLoader::Instance()) busy->EnablePreloader(10, "", true);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 80 is one of zlib's quick levels: a fifth of the default's time for a photo
    // (20 ms, not 105), for a third more bytes (436 KB, not 317; build/bench/upload_bench).
    photo.save(&buffer, "PNG", kPngQuality);
    UploadProfile(UploadUrl(), png, photo);
}

std::string ProfileUI::UploadUrl() {
    // The address of the running session comes first; without one it is looked up by the
    // configured server type, where at() throws if there is no entry for that type.
    if (const SocketHandler* session = SocketHandler::Instance())
        return session->UploadPath() + kUploadSuffix;
    const SocketSettings& socket = GS::Inst().settings.socket;
    return socket.uploadPaths.at(size_t(socket.serverType)) + kUploadSuffix;
}

std::string ProfileUI::UploadedPicture(const std::string& body) {
    // The server may wrap its JSON in pre tags, which have to go before parsing. An empty result
    // means that no picture was named, and the caller treats that as a failed upload.
    std::string text = body;
    ReplaceAll(text, "<pre>");
    ReplaceAll(text, "</pre>");
    // Exceptions are off, so an answer that is not JSON comes out as a non-object and returns
    // empty below.
    const Json answer = Json::parse(text, nullptr, false);
    if (!answer.is_object()) return {};
    const Json& pp = J::Child(answer, "pp");
    if (!pp.is_string()) return {};
    return std::string(J::TrimBlanks(J::TrimQuotes(pp.get<std::string>())));
}

namespace {

// Filled by the HTTP callback and read by the waiting routine; done tells a finished request from
// one still running.
struct UploadResult {
    bool done = false;
    bool ok = false;
    std::string body, error;
};

// The parameters are taken by value because a coroutine outlives the call that starts it, and
// references to the caller's variables would dangle after the first wait. Nothing here depends on
// the popup that began the upload.
Routine RunUpload(std::string url, QByteArray png, QImage photo) {
    co_await EndOfFrame();
    GS& gs = GS::Inst();
    // Read before the request, so the upload is filed under the player who started it.
    const std::string uid = gs.myProfile->_id;
    // Shared with the callback, so an answer that comes after the routine has been stopped still
    // has somewhere to write.
    auto result = std::make_shared<UploadResult>();
    if (gs.services.http) {
        // Each part gives the field's name, its content, a file name and a content type; the last
        // two stay empty for plain fields. A random id makes the file name different for each
        // upload.
        const std::vector<HttpClient::FormPart> parts{
            {"method", "post", "", ""},
            {"pp", png.toStdString(),
             QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + ".png",
             "image/png"},
            {"uid", uid, "", ""},
        };
        HttpClient::FetchOptions options;
        // The limit is 64 * 1024 = 65536 bytes.
        options.maxBodyBytes = kMaxAnswerBytes;
        options.totalSeconds = gs.settings.pictures.totalTimeoutSeconds;
        gs.services.http->PostMultipart(
            url, parts, {{ProfileUI::kTokenHeader, gs.uploadToken}}, options,
            [result](bool ok, const std::string& body, const std::string& error) {
                *result = {true, ok, body, error};
            });
    } else {
        *result = {true, false, {}, "no HTTP service"};
    }
    // The plain pointer stays valid because the routine holds result throughout the wait. Without
    // an HTTP service done is already true and the wait has nothing to wait for.
    const auto finished = [r = result.get()] { return r->done; };
    co_await WaitUntil(finished);
    if (PreLoader* busy = PreLoader::Instance()) busy->DisablePreloader();
    // A request that went through is not yet a success: the answer must also name a picture,
    // otherwise the profile is left as it was.
    const std::string picture = result->ok ? ProfileUI::UploadedPicture(result->body) : "";
    if (picture.empty()) {
        qCWarning(lcProfile) << "upload failed:"
                             << Text(result->ok ? "the answer names no picture" : result->error)
                             << Text(result->body.substr(0, 200));
        gs.ShowToastMsg(ProfileUI::kUploadFailed, 2);
        co_return;
    }
    gs.defaultProfile = photo;
    // The popup is looked up again after the wait, because the one that started the upload may be
    // gone. The one open now may show another player, whose picture must not be replaced.
    if (ProfileUI* popup = ProfileUI::Inst())
        if (popup->isOwn()) popup->profileImg->LoadedImage(Picture{{}, {}, photo});
    gs.ShowToastMsg(ProfileUI::kUploadDone, 2);
    // The new address is stored before the dashboard is asked to update its picture, so that it
    // does not work from the old one.
    gs.myProfile.Modify([&](PlayerDetail& me) { me.profileUrl = picture; });
    if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->ImageUpdate();
}

}  // namespace

void ProfileUI::UploadProfile(const std::string& url, QByteArray png, QImage photo) {
    // Started on GS and not on the popup, so closing or replacing the popup does not end the
    // upload.
    GS::Inst().StartRoutine(RunUpload(url, std::move(png), std::move(photo)));
}

// ---- events ----

void RegisterProfileHandlers(GS& gs) {
    gs.RegisterHandler("MP", [](const Json& event) {
        GS& g = GS::Inst();
        const Json& data = J::Child(event, "data");
        // At a table the popup opens over the Play screen. If that screen is not found, or
        // elsewhere, the dashboard opens it; with no dashboard either, the event is dropped.
        if (g.currentState == UIState::Play) {
            if (Node* table = g.router.Screen("Play")) {
                ProfileUI::Open(table, data);
                return;
            }
        }
        if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->OpenPopup("profile", data);
    });
    // This handler and those below ignore what the event contains and act on the popup open at
    // that moment; with none open they do nothing.
    gs.RegisterHandler("UMP", [](const Json&) {
        if (ProfileUI* p = ProfileUI::Inst()) p->SaveName();
    });
    gs.RegisterHandler("AB", [](const Json&) {
        if (ProfileUI* p = ProfileUI::Inst()) p->DisableBuddiesBtn();
    });
    gs.RegisterHandler("RB", [](const Json&) {
        if (ProfileUI* p = ProfileUI::Inst()) p->HandleBuddiesBtn(false);
    });
    gs.RegisterHandler("BU", [](const Json&) {
        if (ProfileUI* p = ProfileUI::Inst()) p->HandleBlockBtn(true);
    });
    gs.RegisterHandler("UBU", [](const Json&) {
        if (ProfileUI* p = ProfileUI::Inst()) p->HandleBlockBtn(false);
    });
}
