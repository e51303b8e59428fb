#pragma once

#include <string>

// Persistent key-value settings for integers and texts. Values written with Set* are
// visible to Get* at once; Save() makes them survive the next start.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const std::string& key, int fallback) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetText(const std::string& key, const std::string& fallback) const = 0;
    virtual void SetText(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Forgets the key (nothing happens when it holds nothing).
    virtual void Remove(const std::string& key) = 0;
    virtual void Save() = 0;
};
