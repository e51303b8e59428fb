#pragma once

#include <string>

// The system's share sheet: the player picks where a message goes (a chat, a mail, ...).
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // Offers the text with its subject and an attached file (a picture; empty: none).
    virtual void Share(const std::string& file, const std::string& subject,
                       const std::string& text) = 0;
};
