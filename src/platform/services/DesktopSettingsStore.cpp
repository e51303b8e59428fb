/*
 * Keeps settings in QSettings, converting keys and texts between std::string and QString. A write
 * is visible to the next read at once; Save pushes it to storage and reports failure only in the
 * log.
 */
#include "DesktopSettingsStore.h"

#include "ServiceLog.h"

namespace {
QString ToKey(const std::string& key) {
    return QString::fromStdString(key);
}
}  // namespace

DesktopSettingsStore::DesktopSettingsStore() : settings_("Quillora", "quillora") {}

DesktopSettingsStore::DesktopSettingsStore(const QString& iniFilePath)
    : settings_(iniFilePath, QSettings::IniFormat) {}

int DesktopSettingsStore::GetInt(const std::string& key, int fallback) const {
    const QVariant value = settings_.value(ToKey(key));
    if (!value.isValid()) return fallback;
    bool ok = false;
    const int result = value.toInt(&ok);
    // INI values come back as text: "12" converts to 12, while "abc" fails and gives the fallback.
    return ok ? result : fallback;
}

void DesktopSettingsStore::SetInt(const std::string& key, int value) {
    settings_.setValue(ToKey(key), value);
}

std::string DesktopSettingsStore::GetText(const std::string& key,
                                          const std::string& fallback) const {
    const QVariant value = settings_.value(ToKey(key));
    // A stored number comes back as its text, 5 as "5"; only an absent key gives the fallback.
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void DesktopSettingsStore::SetText(const std::string& key, const std::string& value) {
    settings_.setValue(ToKey(key), QString::fromStdString(value));
}

bool DesktopSettingsStore::HasKey(const std::string& key) const {
    return settings_.contains(ToKey(key));
}

void DesktopSettingsStore::Remove(const std::string& key) {
    // QSettings also removes what lies below the key: removing "a" takes "a/b" with it.
    settings_.remove(ToKey(key));
}

void DesktopSettingsStore::Save() {
    settings_.sync();
    if (settings_.status() != QSettings::NoError)
        qCWarning(lcSettings) << "saving settings to" << settings_.fileName() << "failed";
}
