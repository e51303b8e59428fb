#pragma once

#include <QSettings>
#include <QString>

#include "SettingsStore.h"

// QSettings-backed store: the user's native settings for organisation "Quillora",
// application "quillora", or an INI file at an explicit path.
class DesktopSettingsStore : public SettingsStore {
public:
    DesktopSettingsStore();
    explicit DesktopSettingsStore(const QString& iniFilePath);

    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetText(const std::string& key, const std::string& fallback) const override;
    void SetText(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void Remove(const std::string& key) override;
    void Save() override;

private:
    QSettings settings_;
};
