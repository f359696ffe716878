/*
 * Switches starting the timer at login: a value under the user's Run key on Windows, elsewhere a
 * desktop entry file in the configuration folder's autostart directory. autostartEntryText
 * composes that entry, with desktopExecArgument quoting the Exec command and entryString escaping
 * the string values. isAutostartEnabled reads the entry back through entryValue, and
 * setAutostartEnabled writes or removes it. makeAutostartItem ties these to a checkable menu
 * action that re-reads the real state whenever a switch fails.
 */
#include "app/autostart.h"

#include "data/logging.h"
#include "data/plainfile.h"
#include "ui/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QSaveFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>

#include <algorithm>

namespace
{
#ifdef Q_OS_WIN
const char *const kRunKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char *const kRunValue = "OrvaneTimer";

QString runCommand()
{
    // Quoting keeps a path with spaces one command in the Run value.
    return QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) +
           QLatin1Char('"');
}
#else
QString entryPath()
{
    // For example, a configuration location of ~/.config gives ~/.config/autostart/ followed by
    // kDesktopId and ".desktop".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QString::fromLatin1(kDesktopId) +
           QStringLiteral(".desktop");
}

// A desktop entry's string value: a backslash and the line breaks are escaped.
QString entryString(QString value)
{
    // Backslashes go first, so the backslashes that the next three replacements add are not
    // doubled again. A tab becomes the two characters \t.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
}

bool hasControlCharacter(const QString &value)
{
    // Other_Control covers the C0 and C1 control characters, line breaks and tabs included.
    return std::any_of(value.begin(), value.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The value of `key` in the [Desktop Entry] group of the entry's text; null when absent.
QString entryValue(const QString &text, QLatin1String key)
{
    // Only lines inside the [Desktop Entry] group count: any other group header ends it. Keys are
    // compared after trimming, the first match wins, and a line whose '=' is at position 0 or
    // missing is skipped. For example, "Hidden = true" gives "true".
    bool inEntry = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntry && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}
#endif
} // namespace

QString desktopExecArgument(const QString &value)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = value;
    // A field code starts with %; a literal one is written twice.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return argument;
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString autostartEntryText(const QString &executable, const QString &workingFolder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(executable)
    Q_UNUSED(workingFolder)
    return QString();
#else
    // An empty result is the refusal; setAutostartEnabled checks for it before writing anything.
    if (hasControlCharacter(executable) || hasControlCharacter(workingFolder))
        return QString();
    // The Exec value is a string too: the backslashes of its quoting are escaped once more.
    QString exec = desktopExecArgument(executable);
    // GLib looks for the program named by Exec before it turns %% back into %, and takes an
    // entry whose program it cannot find for no entry at all: env is found, and starts ours.
    if (executable.contains(QLatin1Char('%')))
        exec.prepend(QStringLiteral("env "));
    // The second layer of escaping: an argument quoted as "a\$b" is written as "a\\$b", and
    // reading the string value restores "a\$b" before the Exec line is split.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // TryExec and Path carry only the string escaping. Only Exec holds the quoted and doubly
    // escaped command.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvane Timer\n"
                          "Name[ko]=Orvane 타이머\n"
                          "Comment=Velde time, moongate, jobs and weather of Orvane at a glance\n"
                          "Comment[ko]=Orvane의 Velde시간, 문게이트, 아르바이트, 날씨를 한눈에\n"
                          "Icon=%1\n"
                          "TryExec=%2\n"
                          "Exec=%3\n"
                          "Path=%4\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QString::fromLatin1(kDesktopId), entryString(executable), exec,
             entryString(workingFolder));
#endif
}

QString autostartLocation()
{
#ifdef Q_OS_WIN
    // The key path and value name together, as the player is shown them.
    return QString::fromLatin1(kRunKey) + QLatin1Char('\\') + QString::fromLatin1(kRunValue);
#else
    return QDir::toNativeSeparators(entryPath());
#endif
}

bool isAutostartEnabled()
{
#ifdef Q_OS_WIN
    // On only counts whether the value exists; its command is not compared with the running
    // executable.
    return QSettings(QString::fromLatin1(kRunKey), QSettings::NativeFormat)
        .contains(QString::fromLatin1(kRunValue));
#else
    QFile entry(entryPath());
    // An entry is a few lines; anything larger, or no plain file, is none of ours.
    if (!openPlainFile(entry))
        return false;
    // At most 64 KiB is read, and anything beyond is ignored.
    const QString text = QString::fromUtf8(entry.read(64 * 1024));
    // A desktop switches an entry off without removing it.
    return entryValue(text, QLatin1String("Hidden")) != QLatin1String("true") &&
           entryValue(text, QLatin1String("X-GNOME-Autostart-enabled")) != QLatin1String("false");
#endif
}

bool setAutostartEnabled(bool enabled, QString *why)
{
#ifdef Q_OS_WIN
    QSettings run(QString::fromLatin1(kRunKey), QSettings::NativeFormat);
    if (enabled)
        run.setValue(QString::fromLatin1(kRunValue), runCommand());
    else
        run.remove(QString::fromLatin1(kRunValue));
    // The status check after sync is what reports a write or removal that the registry refused.
    run.sync();
    if (run.status() != QSettings::NoError) {
        qCWarning(lcInstance, "cannot change the Run key value %s",
                  qPrintable(autostartLocation()));
        if (why)
            *why = autostartLocation();
        return false;
    }
    return true;
#else
    const QString path = entryPath();
    if (!enabled) {
        // An entry that does not exist already counts as off.
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcInstance, "cannot remove the autostart entry %s", qPrintable(path));
            if (why)
                *why = QDir::toNativeSeparators(path);
            return false;
        }
        return true;
    }
    const QString executable = QCoreApplication::applicationFilePath();
    // The working folder written to Path is the current folder at the moment of switching.
    const QString entry = autostartEntryText(executable, QDir::currentPath());
    if (entry.isEmpty()) {
        // A line break in the path would start a line of its own, with a command of its own.
        qCWarning(lcInstance,
                  "the program's path or working folder holds a control character; no "
                  "autostart entry is written for %s",
                  qPrintable(
                      QString::fromLatin1(QJsonDocument(QJsonArray{executable, QDir::currentPath()})
                                              .toJson(QJsonDocument::Compact))));
        if (why)
            *why = QCoreApplication::translate(
                "Autostart", "프로그램이 있는 폴더나 작업 폴더의 이름에 제어 문자(줄바꿈, "
                             "탭 등)가 있어 자동 실행 항목을 만들 수 없습니다.\n"
                             "이름을 바꾼 폴더에서 타이머를 실행한 뒤 다시 켜 주세요.");
        return false;
    }
    // QSaveFile replaces the entry only on commit, so a failed write leaves any previous entry as
    // it was. mkpath creates the autostart folder when it is missing.
    QSaveFile file(path);
    const QByteArray text = entry.toUtf8();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcInstance, "cannot write the autostart entry %s: %s", qPrintable(path),
                  qPrintable(file.errorString()));
        if (why)
            *why = QDir::toNativeSeparators(path);
        return false;
    }
    return true;
#endif
}

QAction *addAutostartItem(QMenu *menu, QAction *before)
{
    QAction *item = makeAutostartItem(menu);
    // A null `before` appends the item at the end of the menu.
    menu->insertAction(before, item);
    return item;
}

QAction *makeAutostartItem(QObject *parent)
{
    auto *item =
        new QAction(QCoreApplication::translate("Autostart", "컴퓨터 시작 시 실행"), parent);
    item->setObjectName(QStringLiteral("autostartAction"));
    item->setCheckable(true);
    item->setChecked(isAutostartEnabled());
    // Each trigger tries the switch. On failure the item is reset to the state actually read back,
    // with its signals blocked during setChecked, and the warning is shown with `why` passed
    // along.
    QObject::connect(item, &QAction::triggered, item, [item](bool checked) {
        QString why;
        if (setAutostartEnabled(checked, &why))
            return;
        const QSignalBlocker quiet(item);
        item->setChecked(isAutostartEnabled());
        MessageBoxes::ask(
            {QMessageBox::Warning, nullptr, QCoreApplication::translate("Autostart", "오류"),
             checked
                 ? QCoreApplication::translate("Autostart", "컴퓨터 시작 시 실행을 켤 수 없습니다.")
                 : QCoreApplication::translate("Autostart",
                                               "컴퓨터 시작 시 실행을 끌 수 없습니다."),
             QMessageBox::Ok, QMessageBox::Ok, why});
    });
    return item;
}
