// From launch to the lobby, from outside: the real executable against the real local game
// server, a fresh settings file and a fresh accounts database each time.
#include <QImage>

#include "LobbyFixture.h"

namespace {

using LobbyE2E = LobbyFixture;

TEST_F(LobbyE2E, TheClientStartsOnTheSplashConnectsAndAnswersItsChannel) {
    ASSERT_TRUE(StartClient());
    EXPECT_EQ(client.Screen(), "splash");
    EXPECT_TRUE(client.Shown("splash"));
    EXPECT_TRUE(WaitFor([&] { return Clients() == 1; })) << "the client did not connect";

    const QString shot = dir.filePath("splash.png");
    ASSERT_TRUE(client.Screenshot(shot));
    EXPECT_EQ(QImage(shot).size(), QSize(1280, 720));
    EXPECT_EQ(client.Quit(), 0);

    // Closing its input ends the client as well: a client never outlives its driver.
    ASSERT_TRUE(StartClient());
    EXPECT_EQ(client.CloseInput(), 0);
}

}  // namespace
