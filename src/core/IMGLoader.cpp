/*
 * Shows a picture chosen by a text value: an address is downloaded, checked and decoded, and other
 * values are looked up among the built-in avatars. LoadIMG leads to StartDownload, whose answer
 * comes back through Finish and DecodePicture to LoadedImage, where the icon is set. A spinner
 * runs during the wait. downloads_ ties these steps together: a token missing from it marks an
 * answer as no longer wanted. Hiding the element or destroying a node above it cancels what is
 * running.
 */
#include "IMGLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <cmath>

#include "GS.h"
#include "PictureImages.h"

Q_LOGGING_CATEGORY(lcPictures, "quillora.pictures")

namespace {

// The search resumes behind the inserted text, so a replacement is not searched again. `from` must
// not be empty, since an empty pattern matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The scheme the address begins with ("https" of https://...), or empty. "host:8080/x" has
// none: a colon followed by a digit is a port.
std::string SchemeOf(const std::string& address) {
    size_t i = 0;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (address.empty() || !alpha(address[0])) return {};
    while (i < address.size() && (alpha(address[i]) || digit(address[i]) || address[i] == '+' ||
                                  address[i] == '-' || address[i] == '.'))
        ++i;
    if (i == address.size() || address[i] != ':') return {};
    if (i + 1 < address.size() && digit(address[i + 1])) return {};
    std::string scheme = address.substr(0, i);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

const QList<QByteArray>& AcceptedFormats() {
    static const QList<QByteArray> formats{"png", "jpeg", "jpg", "gif", "webp", "bmp"};
    return formats;
}

}  // namespace

IMGLoader::IMGLoader() : Controller("IMGLoader"), key_(PictureImages::NewKey()) {
    icon = AddNode("icon");
    preloader = AddNode("preloader");
    _rectLoader = AddNode("_rectLoader", preloader);
    preloader->setActive(false);
}

IMGLoader::~IMGLoader() {
    // The watches go first, so that no node signal calls into this object while it is taken down.
    for (const QMetaObject::Connection& c : watches_) disconnect(c);
    StopDownloads();
    PictureImages::Remove(key_);
}

std::optional<std::string> IMGLoader::CleanAddress(const std::string& value) {
    std::string address = value;
    // This has to run before the backslashes are removed, because its pattern contains them. The
    // escaped prefix followed by host/a b.png becomes host/a b.png, then host/a%20b.png, and gets
    // a plain http prefix below because no scheme is left.
    ReplaceAll(address, R"(http:\/\/)", "");
    ReplaceAll(address, "\\", "");
    ReplaceAll(address, " ", "%20");
    if (address.rfind("//", 0) == 0) return "http:" + address;
    const std::string scheme = SchemeOf(address);
    if (scheme.empty()) return "http://" + address;
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return address;
}

// Judges format and size before decoding, so an oversized picture is refused before its pixels are
// read. A refusal returns a null image, with the reason in `why` if given.
QImage IMGLoader::DecodePicture(const std::string& body, const PictureSettings& limits,
                                QString* why) {
    auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    if (static_cast<int64_t>(body.size()) > limits.maxBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
    QByteArray bytes = QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !AcceptedFormats().contains(format))
        return refuse(QStringLiteral("not a picture"));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return refuse(QStringLiteral("no picture size"));
    if (size.width() > limits.maxSide || size.height() > limits.maxSide)
        return refuse(QStringLiteral("%1 x %2 is larger than %3 on a side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(limits.maxSide));
    // The decoder allocates no more than the largest accepted picture (4 bytes a pixel).
    const double maxMegabytes = 4.0 * limits.maxSide * limits.maxSide / (1024.0 * 1024.0);
    // With a maxSide of 4096 the picture needs 4 * 4096 * 4096 bytes = 64 MB, so the limit becomes
    // 65.
    reader.setAllocationLimit(static_cast<int>(std::ceil(maxMegabytes)) + 1);
    // Shrinks while decoding: 2000 x 1000 with a keptSide of 500 gives 500 x 250.
    if (size.width() > limits.keptSide || size.height() > limits.keptSide)
        reader.setScaledSize(size.scaled(limits.keptSide, limits.keptSide, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull()) return refuse(QStringLiteral("does not decode: ") + reader.errorString());
    // A decoder that ignored the scaled size.
    if (picture.width() > limits.keptSide || picture.height() > limits.keptSide)
        picture = picture.scaled(limits.keptSide, limits.keptSide, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    return picture;
}

void IMGLoader::LoadIMG(const std::string& value) {
    ShowPreLoader(true);
    if (value.empty()) {
        ShowPreLoader(false);
        return;
    }
    // The text may stand anywhere in the value, which lets escaped addresses through to
    // CleanAddress. Without it the value is taken as an avatar name, and an unknown name leaves
    // the icon as it was.
    if (value.find("http") != std::string::npos) {
        StartDownload(value);
        return;
    }
    if (const GS* gs = GS::Instance())
        for (const Picture& avatar : gs->playerProfileList)
            if (avatar.name.toStdString() == value) {
                LoadedImage(avatar);
                return;
            }
    ShowPreLoader(false);
}

void IMGLoader::LoadedImage(const Picture& picture) {
    ShowPreLoader(false);
    if (picture.isNull()) return;
    if (!picture.image.isNull()) {
        icon->setSprite(PictureImages::Set(key_, picture.image).toString());
    } else {
        // This picture is shown by its own address, so pixels stored earlier under the key are no
        // longer needed.
        PictureImages::Remove(key_);
        icon->setSprite(picture.url.toString());
    }
    picture_ = picture;
    isLoaded_ = true;
}

void IMGLoader::ShowPreLoader(bool shown) {
    preloader->setActive(shown);
    if (!shown) {
        spin_.Stop();
        return;
    }
    WatchHierarchy();
    // A hidden element starts no spinner here; HierarchyChanged starts it once the element shows.
    if (!spin_.IsRunning() && activeInHierarchy()) spin_ = StartRoutine(Spin());
}

void IMGLoader::StartDownload(const std::string& value) {
    ShowPreLoader(true);
    GS* gs = GS::Instance();
    const std::optional<std::string> address = CleanAddress(value);
    if (!address) {
        qCInfo(lcPictures) << "not fetched: only http and https pictures are";
        ShowPreLoader(false);
        return;
    }
    // A hidden element runs no download.
    if (!gs || !gs->services.http || !activeInHierarchy()) {
        ShowPreLoader(false);
        return;
    }
    const uint64_t token = nextToken_++;
    // Entered before Fetch, because the answer may arrive inside that call and Finish drops tokens
    // it cannot find. The 0 means the request id is not known yet, and StopDownloads does not
    // abort an id of 0.
    downloads_.emplace(token, 0);
    HttpClient::FetchOptions options;
    options.maxBodyBytes = gs->settings.pictures.maxBytes;
    options.stallSeconds = gs->settings.pictures.stallTimeoutSeconds;
    options.totalSeconds = gs->settings.pictures.totalTimeoutSeconds;
    const HttpClient::RequestId id =
        gs->services.http->Fetch(*address, options,
                                 [self = QPointer<IMGLoader>(this), token](
                                     bool ok, const std::string& body, const std::string& error) {
                                     if (self) self->Finish(token, ok, body, error);
                                 });
    // The fake service may have answered inside Fetch already.
    if (auto it = downloads_.find(token); it != downloads_.end()) it->second = id;
}

void IMGLoader::Finish(uint64_t token, bool ok, const std::string& body, const std::string& error) {
    if (!downloads_.erase(token)) return;  // stopped
    ShowPreLoader(false);
    if (!ok) {
        qCDebug(lcPictures) << "download failed:" << QString::fromStdString(error);
        return;
    }
    QString why;
    const GS* gs = GS::Instance();
    const QImage image = DecodePicture(body, gs ? gs->settings.pictures : PictureSettings{}, &why);
    if (image.isNull()) {
        qCInfo(lcPictures) << "download kept out:" << why;
        return;
    }
    LoadedImage(Picture{{}, {}, image});
}

void IMGLoader::StopDownloads() {
    if (downloads_.empty()) return;
    // The map is emptied before the aborts, so that an answer set off by Abort finds no token and
    // Finish ignores it.
    const auto running = std::move(downloads_);
    downloads_.clear();
    if (GS* gs = GS::Instance(); gs && gs->services.http)
        for (const auto& [token, id] : running)
            if (id) gs->services.http->Abort(id);
    ShowPreLoader(false);
}

void IMGLoader::WatchHierarchy() {
    // Connects once, to this node and the ancestors it has at that moment; connecting again would
    // run the handlers several times per signal.
    if (!watches_.isEmpty()) return;
    for (Node* n = this; n; n = n->parentNode()) {
        watches_ << connect(n, &Node::activeChanged, this, &IMGLoader::HierarchyChanged);
        watches_ << connect(n, &Node::aboutToBeDestroyed, this, &IMGLoader::StopDownloads);
    }
}

// Hiding cancels the downloads for good: showing the element again restarts the spinner if the
// preloader is still on, but not a download.
void IMGLoader::HierarchyChanged() {
    if (!activeInHierarchy()) {
        StopDownloads();
        spin_.Stop();
    } else if (preloader->active() && !spin_.IsRunning()) {
        spin_ = StartRoutine(Spin());
    }
}

Routine IMGLoader::Spin() {
    for (;;) {
        co_await NextFrame();
        // Three degrees a frame make a full turn in 120 frames; fmod takes 357 + 3 back to 0.
        _rectLoader->setRotation(std::fmod(_rectLoader->rotation() + 3.0, 360.0));
    }
}
