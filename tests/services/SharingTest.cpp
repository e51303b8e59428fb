/*
 * Checks which addresses count as web addresses and whether a mail link keeps its texts. Both
 * tests look only at returned values: the first walks a table of addresses and expected answers,
 * the second parses the link back into its parts and compares them with the input.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "AddressOpener.h"
#include "DesktopSharing.h"

namespace {

TEST(AddressOpenerTest, OnlyWebAddressesWithAHostAreOpened) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quillora.poker", true},
        {"http://quillora.example/share", true},
        {"HTTPS://Quillora.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"qrc:/Art/icon.png", false},
        {"mailto:someone@quillora.example", false},
        {"https://", false},
        {"quillora.example/share", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressOpener::IsWebAddress(c.address), c.opened) << c.address;
}

TEST(DesktopShareSheetTest, TheMailLinkCarriesTheSubjectAndTheTextIntact) {
    const std::string subject = "Quillora 1.0 & more";
    const std::string text =
        "Play Quillora with Me! Code A+B=C #1 ?x=1&y=2 100% https://quillora.example/s?id=7 é";
    // Strict parsing makes a badly escaped link invalid; the tolerant default would repair it and
    // hide the mistake.
    const QUrl link(QString::fromStdString(DesktopShareSheet::MailLink(subject, text)),
                    QUrl::StrictMode);
    ASSERT_TRUE(link.isValid());
    EXPECT_EQ(link.scheme(), "mailto");
    const QUrlQuery query(link);
    // QUrlQuery doesn't turn + into a space, so spaces written as + would show up as a difference
    // here.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded).toStdString(), subject);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded).toStdString(), text);
    // An unescaped & would start another item: "&y=2" in the text would make the count 3.
    EXPECT_EQ(query.queryItems().size(), 2);
}

}  // namespace
