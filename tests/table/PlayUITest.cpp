#include "PlayFixture.h"
#include "PreLoader.h"

TEST_F(PlayFixture, TheTableScreenAnswersPlayAndCarriesTheNetworkWarning) {
    ASSERT_NE(PlayUI::Instance(), nullptr);
    ASSERT_NE(NetworkPreLoader::Instance(), nullptr);
    EXPECT_EQ(NetworkPreLoader::Instance()->parentNode(), PlayUI::Instance());
}
