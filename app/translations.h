#pragma once

#include "data/settingkey.h"

#include <QStringList>

class QCoreApplication;

// The language the timer speaks: Korean, in which its texts are written, or English.
enum class UiLanguage { Korean, English };

// The player's choice ("system", "ko" or "en"); it takes effect at the next start.
inline const StringSetting kLanguageSetting{"ui", "language", "system"};

// The language for a stored choice and the system's preferred languages, most preferred first
// (QLocale::uiLanguages()). "ko" and "en" win; "system", and anything else (logged), follows the
// system: Korean for Korean, English for any other language. The C locale names none, so the
// texts stay as they are written.
UiLanguage chooseLanguage(const QString &stored, const QStringList &systemLanguages);

// The stored choice in the settings file at `path` (and, where that holds no file yet, at
// `earlierPath`), only read: nothing is created or written. "system" where none is stored or
// the file cannot be read.
QString storedLanguage(const QString &path, const QString &earlierPath = QString());

// Installs the language the player chose, or the system's, for the run's folder places: both
// the window and the command line speak it.
void installChosenLanguage(QCoreApplication &app);

// Installs the timer's own catalogue for `language` and Qt's for its standard texts (message
// box buttons and the like).
void installTranslations(QCoreApplication &app, UiLanguage language);
