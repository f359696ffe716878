/*
 * Checks readRemoteChoices and writeRemoteChoices through a SettingsStore on a temporary
 * OrvaneTimer.ini. Values must survive a round trip, other groups must be left as they were, and
 * the kinds line must parse in several hand-written forms. keepToOwner must strip group and other
 * permissions, keep them stripped after the store saves, and fail for a missing file.
 */
#include "data/remotesettings.h"
#include "data/settingsstore.h"
#include "support/logcapture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The remote choices in OrvaneTimer.ini: the group "remote", its kinds as a player may write them
// by hand, and a file that holds an address kept from other users.
class TestRemoteSettings : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void roundTrip();
    void kindsAsWritten_data();
    void kindsAsWritten();
    void keptToOwner();

  private:
    QString writeIni(const QByteArray &content);
    // init makes a new temporary directory before each test, so every test writes its own ini
    // file.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestRemoteSettings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Overwrites the ini in the test directory with `content` and returns its path.
QString TestRemoteSettings::writeIni(const QByteArray &content)
{
    const QString path = dir->filePath(QStringLiteral("OrvaneTimer.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TestRemoteSettings::roundTrip()
{
    RemoteChoices choices;
    // Commas, semicolons and a query string in the addresses must survive the ini format
    // unchanged.
    choices.discordUrl = QStringLiteral("https://discord.example/api/webhooks/1/a,b");
    choices.webhookUrl = QStringLiteral("http://127.0.0.1:8080/hook?x=1;y=2");
    choices.kinds = RemoteLead | RemoteWeather;
    const QString path = writeIni("[global]\narbeit=2\n");
    {
        // The store is closed at the end of the block, so the file is written before it is read
        // back.
        SettingsStore settings(path);
        writeRemoteChoices(settings, choices);
    }
    QCOMPARE(readRemoteChoices(SettingsStore(path)), choices);
    // Writing the remote group leaves the global group's arbeit value as it was.
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("global/arbeit")).toInt(),
             2);
    // Without the group every destination is off and every kind would go.
    QCOMPARE(readRemoteChoices(SettingsStore(writeIni("[global]\narbeit=1\n"))), RemoteChoices());
    QVERIFY(!RemoteChoices().hasAddress());
}

void TestRemoteSettings::kindsAsWritten_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("warned");
    QTest::newRow("as the timer writes it") << QByteArray("kinds=\"specified,weather\"")
                                            << int(RemoteSpecified | RemoteWeather) << false;
    // Kinds may be typed without quotes and with spaces after the commas.
    QTest::newRow("typed without quotes")
        << QByteArray("kinds=specified, lead") << int(RemoteSpecified | RemoteLead) << false;
    QTest::newRow("one kind") << QByteArray("kinds=weather") << int(RemoteWeather) << false;
    QTest::newRow("none") << QByteArray("kinds=") << 0 << false;
    // An unknown word is skipped with one log line, and the known words still count.
    QTest::newRow("an unknown word is skipped")
        << QByteArray("kinds=lead,sms") << int(RemoteLead) << true;
    // With no kinds key at all every kind goes, while an empty key means none.
    QTest::newRow("absent: all") << QByteArray("discordUrl=https://a.example/") << kAllRemoteKinds
                                 << false;
}

void TestRemoteSettings::kindsAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kinds);
    QFETCH(bool, warned);
    LogCapture log;
    QCOMPARE(readRemoteChoices(SettingsStore(writeIni("[remote]\n" + line + "\n"))).kinds, kinds);
    QCOMPARE(!log.lines.isEmpty(), warned);
}

void TestRemoteSettings::keptToOwner()
{
    const QString path = writeIni("[remote]\nntfyUrl=https://ntfy.example/mine\n");
    // Group and others start with read access, so keepToOwner has something to remove.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(keepToOwner(path));
#ifndef Q_OS_WIN
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
    QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
    // The settings store's save, a whole new file, keeps the file's mode.
    {
        SettingsStore settings(path);
        settings.setValue(IntSetting{"global", "arbeit", 0}, 3);
    }
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
#endif
    // For a file that does not exist, keepToOwner reports failure.
    QVERIFY(!keepToOwner(dir->filePath(QStringLiteral("missing.ini"))));
}

QTEST_GUILESS_MAIN(TestRemoteSettings)
#include "tst_remotesettings.moc"
