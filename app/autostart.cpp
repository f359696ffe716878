#include "app/autostart.h"

#include "data/logging.h"
#include "ui/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace
{
#ifdef Q_OS_WIN
const char *const kRunKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char *const kRunValue = "OrvaneTimer";

QString runCommand()
{
    return QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) +
           QLatin1Char('"');
}
#else
QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QString::fromLatin1(kDesktopId) +
           QStringLiteral(".desktop");
}

// A desktop entry's string value: a backslash and the line breaks are escaped.
QString entryString(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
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
    // The Exec value is a string too: the backslashes of its quoting are escaped once more.
    QString exec = desktopExecArgument(executable);
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvane Timer\n"
                          "Name[ko]=Orvane 타이머\n"
                          "Comment=Velde time, moongate, jobs and weather of Orvane at a glance\n"
                          "Comment[ko]=Orvane의 Velde시간, 문게이트, 아르바이트, 날씨를 한눈에\n"
                          "Icon=%1\n"
                          "Exec=%2\n"
                          "Path=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QString::fromLatin1(kDesktopId), exec, entryString(workingFolder));
#endif
}

QString autostartLocation()
{
#ifdef Q_OS_WIN
    return QString::fromLatin1(kRunKey) + QLatin1Char('\\') + QString::fromLatin1(kRunValue);
#else
    return QDir::toNativeSeparators(entryPath());
#endif
}

bool isAutostartEnabled()
{
#ifdef Q_OS_WIN
    return QSettings(QString::fromLatin1(kRunKey), QSettings::NativeFormat)
        .contains(QString::fromLatin1(kRunValue));
#else
    return QFile::exists(entryPath());
#endif
}

bool setAutostartEnabled(bool enabled)
{
#ifdef Q_OS_WIN
    QSettings run(QString::fromLatin1(kRunKey), QSettings::NativeFormat);
    if (enabled)
        run.setValue(QString::fromLatin1(kRunValue), runCommand());
    else
        run.remove(QString::fromLatin1(kRunValue));
    run.sync();
    if (run.status() != QSettings::NoError) {
        qCWarning(lcInstance, "cannot change the Run key value %s",
                  qPrintable(autostartLocation()));
        return false;
    }
    return true;
#else
    const QString path = entryPath();
    if (!enabled) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcInstance, "cannot remove the autostart entry %s", qPrintable(path));
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    const QByteArray text =
        autostartEntryText(QCoreApplication::applicationFilePath(), QDir::currentPath()).toUtf8();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcInstance, "cannot write the autostart entry %s: %s", qPrintable(path),
                  qPrintable(file.errorString()));
        return false;
    }
    return true;
#endif
}

QAction *addAutostartItem(QMenu *menu, QAction *before)
{
    auto *item = new QAction(QStringLiteral("컴퓨터 시작 시 실행"), menu);
    item->setObjectName(QStringLiteral("autostartAction"));
    item->setCheckable(true);
    item->setChecked(isAutostartEnabled());
    QObject::connect(item, &QAction::triggered, menu, [item](bool checked) {
        if (setAutostartEnabled(checked))
            return;
        const QSignalBlocker quiet(item);
        item->setChecked(isAutostartEnabled());
        MessageBoxes::ask({QMessageBox::Warning, nullptr, QStringLiteral("오류"),
                           checked ? QStringLiteral("컴퓨터 시작 시 실행을 켤 수 없습니다.")
                                   : QStringLiteral("컴퓨터 시작 시 실행을 끌 수 없습니다."),
                           QMessageBox::Ok, QMessageBox::Ok, autostartLocation()});
    });
    menu->insertAction(before, item);
    return item;
}
