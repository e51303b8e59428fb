#pragma once

#include "AddressOpener.h"
#include "ShareSheet.h"

// A desktop has no share sheet: the message goes to the mail program as a new mail with the
// subject and the text (a mail link cannot carry the attachment, which is left out).
class DesktopShareSheet : public ShareSheet {
public:
    void Share(const std::string& file, const std::string& subject,
               const std::string& text) override;

    // The mail link that carries the subject and the text.
    static std::string MailLink(const std::string& subject, const std::string& text);
};

// Opens web addresses in the user's browser.
class DesktopAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
};
