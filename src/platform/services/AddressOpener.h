#pragma once

#include <string>

// Hands a web address to the system to open (the browser, the store app).
class AddressOpener {
public:
    virtual ~AddressOpener() = default;

    // False when the address was refused or the system could not open it.
    virtual bool Open(const std::string& address) = 0;

    // Only http and https addresses with a host are handed on: an address from settings or
    // from a server never opens a local file or runs a script (file:, javascript:, intent:, ...).
    static bool IsWebAddress(const std::string& address);
};
