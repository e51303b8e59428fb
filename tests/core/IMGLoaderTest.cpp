// The picture element: built-in avatars by number, downloads from a real HTTP server on
// loopback (plain and TLS), the last download to finish winning, downloads aborted on the
// wire when the element is hidden or destroyed, and every bad answer keeping the picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "BuildSettings.h"
#include "DesktopHttpClient.h"
#include "FakeServices.h"
#include "GS.h"
#include "GameServer.h"
#include "HttpTestServer.h"
#include "IMGLoader.h"
#include "LogCapture.h"
#include "PictureImages.h"
#include "QuilloraAssets.h"
#include "Runtime.h"
#include "RuntimeDeadlines.h"
#include "TlsPolicy.h"

namespace {

// The buffer writes straight into `bytes` through a pointer, so the array is declared first: it
// must outlive the buffer that refers to it.
QByteArray Encode(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Plain(int width, int height, QColor color) {
    // A new QImage of a given size holds uninitialised pixels, so the fill is what gives the
    // picture a defined colour.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray Png(QColor color, int width = 4, int height = 4) {
    return Encode(Plain(width, height, color));
}

// The delay lets a test decide the order in which downloads finish, whatever order they were
// started in.
HttpTestServer::Answer PngAnswer(QColor color, int delayMs = 0) {
    HttpTestServer::Answer a;
    a.contentType = "image/png";
    a.body = Png(color);
    a.delayMs = delayMs;
    return a;
}

// An answer that leaves the request open, so the download keeps running until the client gives it
// up or times out.
HttpTestServer::Answer Never() {
    HttpTestServer::Answer a;
    a.never = true;
    return a;
}

// The colour of the downloaded picture an element shows (invalid: none).
QColor Shown(const IMGLoader& pic) {
    // One pixel is enough because the test pictures are a single colour. Built-in avatars carry a
    // null image, so for them this gives an invalid colour too, as it does before anything is
    // loaded.
    const QImage image = pic.loadedPic().image;
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

// An element under a parent node, on the virtual clock, with the real HTTP service.
struct PictureFixture : ::testing::Test {
    // The runtime comes before the driver that holds on to it: members are built in this order and
    // destroyed in reverse.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    HttpTestServer server;
    std::unique_ptr<GS> gs;
    std::unique_ptr<Node> parent = std::make_unique<Node>("seat");
    IMGLoader* pic = nullptr;
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);

    // If the server does not start, the fatal failure makes gtest skip the test body, so no test
    // runs with `pic` still null.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        Create();
    }
    // The HTTP client goes into the services before GS is built from them. A test that changes
    // `settings` calls this again to get a GS built with the new values; the earlier element then
    // stays under the parent, and `pic` points at the new one.
    void Create(std::shared_ptr<const TlsPolicy> tls = nullptr) {
        fakes.services().http =
            std::make_unique<DesktopHttpClient>(std::make_shared<RuntimeDeadlines>(), tls);
        gs = std::make_unique<GS>(fakes.services(), settings);
        pic = Instantiate<IMGLoader>(parent.get());
    }
    void TearDown() override {
        parent.reset();  // the elements go before the service they use
        gs.reset();
    }

    // The unchecked cast holds because Create() puts a DesktopHttpClient there. A test of this
    // fixture that installs another client must not call this.
    DesktopHttpClient& http() { return static_cast<DesktopHttpClient&>(*gs->services.http); }

    // Frames while the network delivers, the clock moving as the wall clock does (the
    // downloads' time-outs run on it); false after the safety limit.
    bool RunUntil(const std::function<bool()>& done, double safetySeconds = 10) {
        QElapsedTimer wall;
        wall.start();
        qint64 ticked = 0;
        while (!done()) {
            // The limit is on wall time, so a condition that never comes true ends in a failed
            // test and not in a hang.
            if (wall.elapsed() > safetySeconds * 1000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
            // Objects given to deleteLater() are not deleted by processEvents() when no event loop
            // is running, as here, so their deletion is delivered by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const qint64 now = wall.nsecsElapsed();
            // Advances by the time since the last turn, in seconds: 5,000,000 ns gives 0.005.
            // `now` is read before the call, so the time the frames themselves take counts in the
            // next turn and is not lost.
            drive.Advance(double(now - ticked) / 1e9);
            ticked = now;
        }
        return true;
    }
    // The result of RunUntil is dropped, and its default limit still applies: a wait of more than
    // 10,000 ms would end early.
    void RunFor(int milliseconds) {
        QElapsedTimer wall;
        wall.start();
        RunUntil([&] { return wall.elapsed() >= milliseconds; });
    }
    // True once no download is running, whether they succeeded or failed, so callers check the
    // picture separately. The element is held by plain pointer and must stay alive during the
    // wait.
    bool Settled(IMGLoader* p = nullptr) {
        IMGLoader* e = p ? p : pic;
        return RunUntil([e] { return e->RunningDownloads() == 0; });
    }
    // The element starts from the built-in avatar "1".
    void ShowAvatarOne() {
        // The ASSERT below leaves only this helper, not the test that called it; the failure is
        // recorded and the test goes on.
        pic->LoadIMG("1");
        ASSERT_EQ(pic->loadedPic().name, "1");
    }
};

// ---- built-in avatars ----

TEST(Avatars, AreTheNumberedPicturesOfTheFolderInTheOrderOfTheirNumbers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each name tests one rule: "02" is a number but not written plainly, "x" is no number,
    // "3.jpg" is not a PNG. 10 and 11 after 2 show that the order is numeric; as text it would be
    // 0, 10, 11, 2.
    for (const char* file : {"10.png", "2.png", "0.png", "02.png", "x.png", "3.jpg", "11.png"}) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Png(Qt::red));
    }
    QStringList names;
    for (const Picture& p : LoadAvatars(dir.path().toStdString())) {
        names << p.name;
        EXPECT_TRUE(QFile::exists(p.url.toLocalFile())) << p.url.toString().toStdString();
    }
    EXPECT_EQ(names, QStringList({"0", "2", "10", "11"}));
}

TEST(Avatars, TheBuiltInOnesAreNamedByConsecutiveNumbersAndLoad) {
    FakeServices fakes;
    GS gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath));
    ASSERT_EQ(gs.playerProfileList.size(), size_t(assets::kAvatarCount));
    // The first number is read from the list, so the test demands consecutive names without fixing
    // where they start.
    const int first = gs.playerProfileList.front().name.toInt();
    for (size_t i = 0; i < gs.playerProfileList.size(); ++i) {
        const Picture& p = gs.playerProfileList[i];
        EXPECT_EQ(p.name, QString::number(first + int(i)));
        EXPECT_TRUE(p.image.isNull());
        // QImage reads resources as ":/path" and not as "qrc:/path". The URL qrc:/Avatars/3.png
        // has the path /Avatars/3.png, which becomes :/Avatars/3.png.
        EXPECT_FALSE(QImage(":" + p.url.path()).isNull()) << p.url.toString().toStdString();
    }
}

using PictureValues = PictureFixture;

// Values that are not web addresses: an avatar by its exact number, or nothing new.
TEST_F(PictureValues, AnAvatarNumberShowsItsAvatarAndAnythingElseKeepsThePicture) {
    const struct {
        const char* value;
        const char* shown;  // the avatar shown afterwards
    } cases[] = {
        {"3", "3"},
        {"99", "1"},
        {"", "1"},
        {" 3", "1"},
        {"3.0", "1"},
        {"file:///etc/passwd", "1"},  // no "http": looked up as an avatar name, and not one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Going back to "1" keeps the cases independent. Without it, the avatar 3 of the first
        // case would still be showing when "99" expects 1.
        ShowAvatarOne();
        pic->LoadIMG(c.value);
        EXPECT_EQ(pic->loadedPic().name, c.shown);
        EXPECT_EQ(pic->icon->sprite(), QString("qrc:/Avatars/%1.png").arg(c.shown));
        EXPECT_TRUE(pic->isLoaded());
        EXPECT_FALSE(pic->preloader->active());
        EXPECT_EQ(pic->RunningDownloads(), 0);
    }
    // Gives a request started by mistake the time to reach the server; checked at once, the list
    // could be empty just because nothing had arrived yet.
    RunFor(50);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PictureValues, NothingIsLoadedUntilAPictureIsSet) {
    // No avatar is set first here, so a failed lookup has no old picture to keep and the element
    // must still count as not loaded.
    pic->LoadIMG("99");
    EXPECT_FALSE(pic->isLoaded());
    EXPECT_TRUE(pic->loadedPic().isNull());
    pic->LoadedImage(Picture{});
    EXPECT_FALSE(pic->isLoaded());
    pic->LoadIMG("5");
    EXPECT_TRUE(pic->isLoaded());
}

TEST(PictureAddress, IsCleanedAsServersWriteIt) {
    // Three things are done to an address: `\/` becomes `/`, a space becomes %20, and a missing
    // scheme becomes http. "localhost:8080" must be read as host and port although it looks like a
    // scheme. The refused values all contain "http", so finding that text is not enough to fetch
    // them.
    const struct {
        const char* value;
        const char* address;  // empty: not fetched
    } cases[] = {
        {R"(http:\/\/pics.example\/u\/7.png)", "http://pics.example/u/7.png"},
        {R"(http:\/\/127.0.0.1:8080\/a.png)", "http://127.0.0.1:8080/a.png"},
        {"http://pics.example/u/7.png", "http://pics.example/u/7.png"},
        {"https://pics.example/my pic 1.png", "https://pics.example/my%20pic%201.png"},
        {R"(https:\/\/pics.example\/a b.png)", "https://pics.example/a%20b.png"},
        {"HTTPS://pics.example/a.png", "HTTPS://pics.example/a.png"},
        {"pics.example/http.png", "http://pics.example/http.png"},
        {"localhost:8080/http.png", "http://localhost:8080/http.png"},
        {"//pics.example/http.png", "http://pics.example/http.png"},
        {"ftp://pics.example/http.png", ""},
        {"file:///etc/http", ""},
        {"file:/etc/http", ""},
        {"qrc:/Avatars/http.png", ""},
        {"data:image/png;base64,http", ""},
        {"javascript:http", ""},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> address = IMGLoader::CleanAddress(c.value);
        // A refused address is nullopt, turned into the empty string the table uses for it.
        EXPECT_EQ(address.value_or(""), c.address) << c.value;
    }
}

// A picture over the largest side is refused on its announced size, before it is decoded.
TEST(PictureDecoding, TakesPicturesWithinTheLimitsAndKeepsThemSmall) {
    // In order: the most bytes of a body, the largest side taken, the largest side kept. A 200 x
    // 100 picture is within the second but over the third, so it shrinks by 64/200 to 64 x 32.
    const PictureSettings limits{100000, 1000, 64};
    // The body over the byte limit starts with a complete 4 x 4 PNG, so nothing but its length can
    // be the reason to refuse it.
    const struct {
        const char* what;
        QByteArray body;
        QSize kept;       // empty: refused
        const char* why;  // the reason of a refusal
    } cases[] = {
        {"png", Png(Qt::red, 20, 10), {20, 10}, ""},
        {"jpeg", Encode(Plain(30, 30, Qt::blue), "JPEG"), {30, 30}, ""},
        {"bmp", Encode(Plain(8, 8, Qt::green), "BMP"), {8, 8}, ""},
        {"larger than kept: scaled to fit", Png(Qt::red, 200, 100), {64, 32}, ""},
        {"wider than the largest side",
         Png(Qt::red, 1001, 1),
         {},
         "1001 x 1 is larger than 1000 on a side"},
        {"taller than the largest side",
         Png(Qt::red, 1, 1001),
         {},
         "1 x 1001 is larger than 1000 on a side"},
        {"more bytes than the limit",
         Png(Qt::red, 4, 4) + QByteArray(100000, '\0'),
         {},
         "larger than 100000 bytes"},
        {"text", "hello", {}, "not a picture"},
        {"html", "<html><body>Not found</body></html>", {}, "not a picture"},
        {"svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)",
         {},
         "not a picture"},
        {"truncated png", Png(Qt::red, 50, 50).left(60), {}, "no picture size"},
        {"empty", "", {}, "not a picture"},
    };
    for (const auto& c : cases) {
        QString why;
        const QImage image = IMGLoader::DecodePicture(c.body.toStdString(), limits, &why);
        // QSize() is -1 x -1, the same as the `{}` in the table, while a null image reports 0 x 0.
        // Without the mapping, correct refusals would not compare equal.
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.kept) << c.what;
        // With no reason given, none may be expected. With one given, the table must have one too:
        // startsWith("") is true for any text, so without the `*c.why` test an unexpected reason
        // would pass.
        EXPECT_TRUE(why.isEmpty() ? !*c.why : *c.why && why.startsWith(c.why))
            << c.what << ": " << why.toStdString();
    }
}

// ---- downloads ----

using PictureDownload = PictureFixture;

TEST_F(PictureDownload, AnEscapedAddressIsFetchedFromItsHostAndPathOverHttp) {
    server.Serve("/pics/7.png", PngAnswer(Qt::red));
    const std::string value =
        R"(http:\/\/127.0.0.1:)" + std::to_string(server.port()) + R"(\/pics\/7.png)";
    pic->LoadIMG(value);
    // No event has been processed since LoadIMG, so the answer cannot have come yet and this check
    // does not depend on the network's speed.
    EXPECT_TRUE(pic->preloader->active());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/pics/7.png");
    EXPECT_EQ(server.Requests()[0].host, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(Shown(*pic), QColor(Qt::red));
    EXPECT_TRUE(pic->isLoaded());
    EXPECT_FALSE(pic->preloader->active());
    EXPECT_TRUE(pic->icon->sprite().startsWith("image://pictures/"));
    EXPECT_FALSE(PictureImages::Find(pic->icon->sprite().mid(17)).isNull());
}

// Over TLS from a server with its own certificate, trusted by the client's policy.
struct PictureDownloadTls : PictureFixture {
    QTemporaryDir dir;
    // Replaces the base SetUp without calling it, because the server must start with the
    // certificate. The same certificate file goes into the client's policy, and the directory
    // member keeps it on disk during the test.
    void SetUp() override {
        QString cert, key;
        ASSERT_TRUE(GameServer::MakeSelfSignedCert(dir.path(), &cert, &key));
        ASSERT_TRUE(server.Start(cert, key));
        Create(std::make_shared<TlsPolicy>(QSslCertificate::fromPath(cert)));
    }
};

TEST_F(PictureDownloadTls, AnHttpsAddressIsFetchedWithItsSpacesEncoded) {
    // The path is registered in its encoded form, since that is how the request target reaches the
    // server.
    server.Serve("/my%20pic%201.png", PngAnswer(Qt::green));
    pic->LoadIMG(server.Url("/my pic 1.png"));
    ASSERT_TRUE(Settled());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/my%20pic%201.png");
    EXPECT_EQ(Shown(*pic), QColor(Qt::green));
}

TEST_F(PictureDownload, TheDownloadThatFinishesLastWinsEvenIfItStartedFirst) {
    server.Serve("/slow.png", PngAnswer(Qt::red, 400));
    server.Serve("/fast.png", PngAnswer(Qt::blue));
    pic->LoadIMG(server.Url("/slow.png"));
    pic->LoadIMG(server.Url("/fast.png"));
    // The second load does not cancel the first; both stay counted until each has ended.
    EXPECT_EQ(pic->RunningDownloads(), 2);
    // The element has shown nothing so far, so this becomes true with the first picture to arrive,
    // while the slow one is still running.
    ASSERT_TRUE(RunUntil([&] { return pic->isLoaded(); }));
    EXPECT_EQ(Shown(*pic), QColor(Qt::blue));
    EXPECT_EQ(pic->RunningDownloads(), 1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown(*pic), QColor(Qt::red));
}

TEST_F(PictureDownload, EveryLoadDownloadsAgain) {
    server.Serve("/a.png", PngAnswer(Qt::red));
    for (int i = 0; i < 2; ++i) {
        pic->LoadIMG(server.Url("/a.png"));
        // Waiting for the first download to end before the second load shows that a finished
        // download is not reused for the same address.
        ASSERT_TRUE(Settled());
    }
    EXPECT_EQ(server.RequestCount("/a.png"), 2);
}

TEST_F(PictureDownload, TheSpinnerTurnsThreeDegreesAFrameWhileShown) {
    server.Serve("/never.png", Never());
    pic->LoadIMG(server.Url("/never.png"));
    const double start = pic->_rectLoader->rotation();
    // Ten frames at 3 degrees make 30. The angle is compared with the one read before, so it does
    // not matter where the spinner stood.
    drive.Frames(10);
    EXPECT_DOUBLE_EQ(pic->_rectLoader->rotation(), start + 30);
    pic->ShowPreLoader(false);
    drive.Frames(10);
    EXPECT_DOUBLE_EQ(pic->_rectLoader->rotation(), start + 30);
}

// Whatever goes wrong, the old picture stays and the spinner goes.
TEST_F(PictureDownload, ABadAnswerKeepsThePictureAndHidesTheSpinner) {
    // A short stall time lets the case without an answer end in a fraction of a second. It takes
    // effect only through the Create() that follows.
    settings.pictures.stallTimeoutSeconds = 0.3;
    Create();
    HttpTestServer::Answer notFound{404, "image/png", Png(Qt::red)};
    HttpTestServer::Answer text{200, "text/plain", "hello"};
    HttpTestServer::Answer html{200, "image/png", "<html>Not found</html>"};
    HttpTestServer::Answer truncated{200, "image/png", Png(Qt::red, 64, 64).left(80)};
    HttpTestServer::Answer tooWide{200, "image/png", Png(Qt::red, 5000, 1)};
    HttpTestServer::Answer tooTall{200, "image/png", Png(Qt::red, 1, 5000)};
    // A valid picture followed by three million zero bytes, so only the size of the body can be
    // wrong.
    HttpTestServer::Answer huge{200, "image/png", Png(Qt::red) + QByteArray(3000000, '\0')};
    HttpTestServer::Answer hugeUnannounced = huge;
    // With no length announced, the excess can be noticed only while the body is arriving.
    hugeUnannounced.noLength = true;
    const struct {
        const char* what;
        std::string address;
        HttpTestServer::Answer answer;
        const char* why;  // what the log says of a picture kept out, where it says it
    } cases[] = {
        {"not found", "/404.png", notFound, ""},
        {"not a picture", "/text.png", text, "download kept out: \"not a picture\""},
        {"a page", "/html.png", html, "download kept out: \"not a picture\""},
        {"truncated", "/truncated.png", truncated, ""},
        {"wider than any picture taken", "/wide.png", tooWide,
         "download kept out: \"5000 x 1 is larger than 4096 on a side\""},
        {"taller than any picture taken", "/tall.png", tooTall,
         "download kept out: \"1 x 5000 is larger than 4096 on a side\""},
        {"a body over the limit", "/huge.png", huge, ""},
        {"a body over the limit, unannounced", "/huge2.png", hugeUnannounced, ""},
        {"no answer: the transfer times out", "/never.png", Never(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve(c.address, c.answer);
        ShowAvatarOne();
        // Captures start after the avatar is set and end with each case, so the lines belong to
        // this download alone.
        LogCapture log("quillora.pictures");
        pic->LoadIMG(server.Url(c.address));
        ASSERT_TRUE(Settled());
        if (*c.why) {
            // The lines are joined, so a second message would break the match as surely as a wrong
            // one. Cases with an empty reason leave the log unchecked.
            EXPECT_EQ(log.lines().join(" | ").toStdString(), c.why);
        }
        EXPECT_EQ(pic->loadedPic().name, "1");
        EXPECT_EQ(pic->icon->sprite(), "qrc:/Avatars/1.png");
        EXPECT_FALSE(pic->preloader->active());
        EXPECT_EQ(server.RequestCount(c.address), 1);
    }
}

// A picture that trickles in a byte at a time never stalls, and never ends by itself: the
// total time of the build settings stops it (on the app's clock), and the old picture stays.
TEST_F(PictureDownload, APictureTricklingInAByteAtATimeStopsAtTheTotalTimeAndKeepsThePicture) {
    const double stall = settings.pictures.stallTimeoutSeconds;
    const double total = settings.pictures.totalTimeoutSeconds;
    // If the stall time were not the shorter one, the total time could end the download first and
    // the steps below would prove nothing about stalling.
    ASSERT_LT(stall, total);
    HttpTestServer::Answer trickle{200, "image/png", Png(Qt::red, 64, 64)};
    trickle.trickleMs = 10;
    server.Serve("/slow.png", trickle);
    ShowAvatarOne();
    pic->LoadIMG(server.Url("/slow.png"));
    ASSERT_TRUE(RunUntil([&] { return server.BodyBytesSent() > 0; }));
    // A third of the stall time between bytes, until just before the total time.
    const double step = stall / 3;
    // The app clock serves as the age of the download, as nothing moves it between set-up and
    // LoadIMG. With a stall time of 3 s and a total of 10 s, the steps would be 1 s and the loop
    // would end once the clock reached 9 s.
    while (rt.clock().realTime() + step < total) {
        const qint64 sent = server.BodyBytesSent();
        // A new byte must be sent before every jump of the clock; otherwise the jumps would add up
        // to a stall and the wrong time-out would fire.
        ASSERT_TRUE(RunUntil([&] { return server.BodyBytesSent() > sent; }, 2));
        RunFor(20);  // on its way to the client
        // A body that came to its end would finish the download by itself, and the total time
        // would no longer be what stops it.
        ASSERT_LT(server.BodyBytesSent(), trickle.body.size()) << "the body came to its end";
        drive.Advance(step);
        ASSERT_EQ(pic->RunningDownloads(), 1) << "stopped at " << rt.clock().realTime() << " s";
    }
    EXPECT_TRUE(pic->preloader->active());
    // Goes 0.1 s past the total. The checks that follow process no network events, so the time-out
    // itself must stop the download and hide the spinner.
    drive.Advance(total - rt.clock().realTime() + 0.1);
    EXPECT_EQ(pic->RunningDownloads(), 0);
    EXPECT_EQ(pic->loadedPic().name, "1");
    EXPECT_FALSE(pic->preloader->active());
    // The server learns of the closed connection only through events, so this one has to be waited
    // for.
    EXPECT_TRUE(RunUntil([&] { return server.AbortCount() == 1; }, 3)) << "still trickling";
}

TEST_F(PictureDownload, AServerThatIsNotThereKeepsThePicture) {
    int port = 0;
    {
        // A port that was just in use and then released gives an address on this machine where the
        // connection fails; the number is read before the server goes.
        HttpTestServer gone;  // nothing listens on its port any more
        ASSERT_TRUE(gone.Start());
        port = gone.port();
    }
    ShowAvatarOne();
    pic->LoadIMG("http://127.0.0.1:" + std::to_string(port) + "/a.png");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(pic->loadedPic().name, "1");
    EXPECT_FALSE(pic->preloader->active());
}

TEST_F(PictureDownload, OtherSchemesAreNeverFetched) {
    server.Serve("/http.png", PngAnswer(Qt::red));
    // The server would answer this path, so a wrong fetch would show up as a request. The path
    // also contains "http", which must not make the other schemes pass.
    const std::string hostPath = "127.0.0.1:" + std::to_string(server.port()) + "/http.png";
    for (const std::string& value :
         {"ftp://" + hostPath, std::string("file:///tmp/http.png"), "gopher://" + hostPath,
          std::string("data:image/png;base64,http")}) {
        SCOPED_TRACE(value);
        ShowAvatarOne();
        pic->LoadIMG(value);
        EXPECT_EQ(pic->RunningDownloads(), 0);
        EXPECT_FALSE(pic->preloader->active());
        EXPECT_EQ(http().RunningCount(), 0);
    }
    RunFor(100);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(pic->loadedPic().name, "1");
}

// Hiding the element or a node above it, or destroying either, closes the connection of
// every download it runs, and none of them sets a picture.
TEST_F(PictureDownload, HidingOrDestroyingAbortsTheDownloadsOnTheWire) {
    // The actions take the fixture and not the element, because `pic` and sometimes `parent` are
    // replaced after each case.
    const struct {
        const char* what;
        std::function<void(PictureFixture&)> stop;
        bool destroyed;
    } cases[] = {
        {"hidden", [](PictureFixture& f) { f.pic->setActive(false); }, false},
        {"parent hidden", [](PictureFixture& f) { f.parent->setActive(false); }, false},
        {"destroyed", [](PictureFixture& f) { f.pic->Destroy(); }, true},
        {"deleted with its parent", [](PictureFixture& f) { f.parent.reset(); }, true},
    };
    const int picturesBefore = PictureImages::Count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve("/never.png", Never());
        server.Serve("/late.png", PngAnswer(Qt::red, 300));
        ShowAvatarOne();
        // The server counts aborts over its whole life, so each case looks for two more than there
        // were at its start.
        const int aborts = server.AbortCount();
        pic->LoadIMG(server.Url("/never.png"));
        pic->LoadIMG(server.Url("/late.png"));
        // Both requests must have reached the server first; a download stopped before it connected
        // would leave no abort to count.
        ASSERT_TRUE(RunUntil([&] { return server.OpenCount() == 2; }));
        // A destroyed element must not be touched again, so the checks on it are made only where
        // it was hidden.
        IMGLoader* watched = c.destroyed ? nullptr : pic;
        c.stop(*this);
        // Checked before any event is processed: the client must drop its downloads during the
        // call that hides or destroys.
        EXPECT_EQ(http().RunningCount(), 0);
        ASSERT_TRUE(RunUntil([&] { return server.AbortCount() == aborts + 2; }, 3))
            << server.AbortCount() - aborts << " aborted, " << server.OpenCount() << " open";
        // 400 ms outlasts the 300 ms delay of the late answer, so a picture that still got through
        // would be seen below.
        RunFor(400);  // when the late answer would have come
        EXPECT_EQ(server.OpenCount(), 0);
        if (watched) {
            EXPECT_EQ(watched->RunningDownloads(), 0);
            EXPECT_EQ(watched->loadedPic().name, "1");
            EXPECT_FALSE(watched->preloader->active());
            // Showing the element again must not resume the downloads. Both nodes are set active
            // because either may be the one this case hid.
            watched->setActive(true);
            parent->setActive(true);
            drive.Frames(2);
            EXPECT_FALSE(watched->preloader->active());
            EXPECT_EQ(watched->loadedPic().name, "1");
            watched->Destroy();
        }
        drive.Frames(1);
        // The last case deletes the parent, and the next element needs a node to live under.
        if (!parent) parent = std::make_unique<Node>("seat");
        pic = Instantiate<IMGLoader>(parent.get());
    }
    drive.Frames(1);
    // The element made at the end of the last case has shown nothing, so a higher count would mean
    // that an earlier one left a picture registered.
    EXPECT_EQ(PictureImages::Count(), picturesBefore);
}

TEST_F(PictureDownload, AHiddenElementStartsNoDownload) {
    server.Serve("/a.png", PngAnswer(Qt::red));
    ShowAvatarOne();
    parent->setActive(false);
    pic->LoadIMG(server.Url("/a.png"));
    EXPECT_FALSE(pic->preloader->active());
    RunFor(100);
    EXPECT_TRUE(server.Requests().empty());
    pic->LoadIMG("4");  // an avatar needs no download
    EXPECT_EQ(pic->loadedPic().name, "4");
}

TEST_F(PictureDownload, ADownloadedPictureIsReusedByAnotherElementWithoutADownload) {
    server.Serve("/me.png", PngAnswer(Qt::red));
    pic->LoadIMG(server.Url("/me.png"));
    ASSERT_TRUE(Settled());
    auto* seat = Instantiate<IMGLoader>(parent.get());
    seat->LoadedImage(pic->loadedPic());
    EXPECT_EQ(Shown(*seat), QColor(Qt::red));
    EXPECT_TRUE(seat->isLoaded());
    // The same picture gets a separate id for each element, which is what lets one be released
    // without the other.
    EXPECT_NE(seat->icon->sprite(), pic->icon->sprite());
    EXPECT_EQ(server.RequestCount("/me.png"), 1);
    // Each element's picture is its own: the first one going leaves the other's in place.
    const QString seatId = seat->icon->sprite().mid(17);
    pic->Destroy();
    drive.Frames(1);
    EXPECT_FALSE(PictureImages::Find(seatId).isNull());
    seat->Destroy();
    drive.Frames(1);
    EXPECT_TRUE(PictureImages::Find(seatId).isNull());
}

// The fake service stands in for the network in screen tests: it honours aborts and limits.
TEST(FakeHttp, HoldsAbortsAndLimits) {
    FakeHttpClient http;
    http.Respond("http://x/a", {true, std::string(100, 'a'), ""});
    // While holding, the client keeps both fetches waiting, so the abort can come before any
    // answer.
    http.SetHolding(true);
    int answers = 0;
    std::string error;
    auto count = [&](bool, const std::string&, const std::string& e) {
        ++answers;
        error = e;
    };
    const auto first = http.Fetch("http://x/a", {}, count);
    // The limit of 50 is below the 100 bytes of the answer, so this fetch must end in an error.
    http.Fetch("http://x/a", {50}, count);
    http.Abort(first);
    EXPECT_EQ(http.Aborted(), std::vector<std::string>{"http://x/a"});
    http.ReleaseAll();
    // Two fetches give one call: the aborted one stays silent, and the error comes from the
    // limited one.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(error, "response too large");
}

}  // namespace
