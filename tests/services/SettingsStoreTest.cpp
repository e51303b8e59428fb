/*
 * Runs one set of behaviour tests against two settings stores, then checks with the desktop one
 * alone that saved values are read back from the file by a second object. The parameterised
 * fixture builds a store through a factory before each test, so tests don't share a store object.
 * The desktop factory gives each store a numbered file in one temporary directory that lives until
 * the program ends. The last test has a directory of its own, because both of its stores must open
 * the same path.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "DesktopSettingsStore.h"
#include "FakeServices.h"

namespace {

struct StoreKind {
    const char* name;
    // A factory, not a store: the parameter is copied and serves several tests, while each test
    // needs a store of its own.
    std::function<std::unique_ptr<SettingsStore>()> make;
};
// GoogleTest calls this to show the parameter; without it the struct would be printed as raw
// bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// The contract both stores keep, run against each.
class SettingsContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(); }
    std::unique_ptr<SettingsStore> store;
};

QTemporaryDir& TempDir() {
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<SettingsStore> MakeDesktop() {
    static int n = 0;
    // The counter goes up first, giving contract1.ini, contract2.ini and so on. A repeated name
    // could bring in keys left by an earlier test.
    return std::make_unique<DesktopSettingsStore>(
        TempDir().filePath(QStringLiteral("contract%1.ini").arg(++n)));
}
std::unique_ptr<SettingsStore> MakeFake() {
    return std::make_unique<FakeSettingsStore>();
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsContractTest,
                         ::testing::Values(StoreKind{"Desktop", MakeDesktop},
                                           StoreKind{"Fake", MakeFake}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SettingsContractTest, MissingKeysGiveTheFallback) {
    EXPECT_FALSE(store->HasKey("sound"));
    // The fallback is 1 so that a store answering 0 for a missing key fails here.
    EXPECT_EQ(store->GetInt("sound", 1), 1);
    EXPECT_EQ(store->GetText("cEmail", ""), "");
    EXPECT_EQ(store->GetText("cEmail", "none"), "none");
}

TEST_P(SettingsContractTest, ValuesReadBackAndOverwrite) {
    store->SetInt("session", 3);
    store->SetInt("session", 4);
    store->SetInt("negative", -7);
    store->SetText("gemail", "a@b.c");
    EXPECT_TRUE(store->HasKey("session"));
    EXPECT_EQ(store->GetInt("session", 0), 4);
    EXPECT_EQ(store->GetInt("negative", 0), -7);
    EXPECT_EQ(store->GetText("gemail", ""), "a@b.c");
}

TEST_P(SettingsContractTest, TextThatIsNoNumberReadsAsTheIntFallback) {
    store->SetText("music", "loud");
    EXPECT_EQ(store->GetInt("music", 1), 1);
    store->SetText("music", "0");
    // "0" is a valid number, so it must win over the fallback 1; a store that took 0 for a failed
    // conversion would return 1.
    EXPECT_EQ(store->GetInt("music", 1), 0);
}

TEST_P(SettingsContractTest, ARemovedKeyIsGoneAndRemovingNothingIsHarmless) {
    store->SetText("pass", "old");
    store->SetText("cEmail", "a@b.c");
    store->Remove("pass");
    store->Remove("never-written");
    EXPECT_FALSE(store->HasKey("pass"));
    EXPECT_EQ(store->GetText("pass", "none"), "none");
    EXPECT_EQ(store->GetText("cEmail", ""), "a@b.c");
}

TEST(DesktopSettingsStoreTest, SavedValuesSurviveIntoTheNextRun) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quillora.ini");
    // Texts the INI format must quote or escape.
    const std::vector<std::string> texts = {
        "plain", "a, b, c", "with \"quotes\" and \\", "line\nbreak", "Zoë ♠ 名前", " padded ", ""};
    {
        DesktopSettingsStore first(path);
        EXPECT_EQ(first.GetInt("session", 0), 0);
        first.SetInt("session", 2);
        first.SetInt("sound", 0);
        // Set and removed before Save, so the key must be absent from what the second store reads.
        first.SetText("pass", "old");
        first.Remove("pass");
        for (size_t i = 0; i < texts.size(); ++i)
            first.SetText("text" + std::to_string(i), texts[i]);
        first.Save();
    }
    DesktopSettingsStore second(path);
    EXPECT_EQ(second.GetInt("session", 0), 2);
    EXPECT_EQ(second.GetInt("sound", 1), 0);
    EXPECT_EQ(second.GetInt("vibrate", 1), 1);
    EXPECT_FALSE(second.HasKey("pass")) << "a removed key came back";
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string key = "text" + std::to_string(i);
        EXPECT_TRUE(second.HasKey(key)) << key;
        // The last text is empty, so the fallback "missing" tells a stored empty text from a lost
        // one.
        EXPECT_EQ(second.GetText(key, "missing"), texts[i]) << key;
    }
}

}  // namespace
