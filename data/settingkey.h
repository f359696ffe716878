#pragma once

#include <QString>

#include <limits>

class QSettings;

// One row of the settings key table: where a choice lives in the INI file, what it is when the
// file has none, and for numbers the range a stored value must lie in. A feature declares the
// rows of its own group beside its code, e.g.
//   inline const IntSetting kLeadMinutes{"notices", "leadMinutes", 5, 0, 60};
// and reads and writes them through the SettingsStore.
struct IntSetting {
    const char *group;
    const char *name;
    int fallback;
    // A stored number outside [minimum, maximum] reads as the fallback.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};

struct BoolSetting {
    const char *group;
    const char *name;
    bool fallback;
};

struct StringSetting {
    const char *group;
    const char *name;
    const char *fallback;
};

// "group/name", the key QSettings knows the row by.
QString settingPath(const char *group, const char *name);

// False, with the reason logged, when the file cannot be read or makes no sense; its rows then
// read as their fallbacks.
bool settingsReadable(QSettings &settings);

// The stored value, or the fallback when absent or unusable (logged). Reading never touches the
// file.
int readSetting(const QSettings &settings, const IntSetting &key);
// Qt's own conversion, as the file has always been read: "false", "0" and an empty text are
// false, any other text true.
bool readSetting(const QSettings &settings, const BoolSetting &key);
QString readSetting(const QSettings &settings, const StringSetting &key);
