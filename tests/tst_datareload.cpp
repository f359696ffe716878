#include "components/orvaneweather.h"
#include "tests/support/datafolder.h"
#include "ui/widget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>

#include <algorithm>
#include <memory>

// The timer window takes a saved edit of Sequence.lua without a restart, keeps the running
// schedule when the edit is broken and says why without blocking.
class DataReloadTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void editInPlaceShowsAndKeepsTheChosenJob();
    void atomicSaveShowsToo();
    void badEditKeepsTheRunningScheduleAndSaysWhy();
    void removedJobFallsBackToTheFirst();
    void trayItemReloadsAtOnce();
    void brokenClimateFileIsToldOnceWithoutBlocking();
    void climateEditsTakeEffectAndBadOnesAreKeptOut();

  private:
    void writeSchedule(const QByteArray &jobs, bool atomically = false) const;
    // The bundled climates with `from` replaced by `to` once.
    void writeClimates(const QByteArray &from, const QByteArray &to) const;
    static QComboBox *jobCombo(Widget &w) { return w.findChild<QComboBox *>("jobCombo"); }
    static QStringList items(QComboBox *combo);
    // What the player was told went wrong, in a box or in the tray's balloon: Windows always has
    // a tray, the offscreen platform of the other tests never.
    QList<MessageBoxes::Request> problems() const;
    // Whether a box, of any kind, came up.
    bool boxShown() const;

    std::unique_ptr<TestDataFolder> folder;
};

void DataReloadTest::init()
{
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"), "weathercommon.xml"));
    writeSchedule("{ n = \"방앗간\", s = \"06:30\", e = \"10:30\" }, "
                  "{ n = \"빵집\", s = 810, e = 1350 }");
}

void DataReloadTest::cleanup()
{
    folder.reset();
}

void DataReloadTest::writeSchedule(const QByteArray &jobs, bool atomically) const
{
    const QByteArray source =
        "encoding = \"UTF-8\"\n"
        "tivraSequence = { \"물안개 제단\" }\n"
        "moongateSequence = { \"은빛호수\", \"바람언덕\" }\n"
        "arbeitSequence = { " +
        jobs +
        " }\n"
        "weekdayEffectsName = { \"일\", \"월\", \"화\", \"수\", \"목\", \"금\", \"토\" }\n"
        "weekdayEffectsContent = { \"가\", \"나\", \"다\", \"라\", \"마\", \"바\", \"사\" }\n"
        "weekdayEffectsAdvance = { \"가\", \"나\", \"다\", \"라\", \"마\", \"바\", \"사\" }\n"
        "dorrikSequence = { \"풍차 앞\" }\n";
    const QString path = folder->filePath("Sequence.lua");
    if (atomically) {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        QVERIFY(file.commit());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(source);
    }
}

void DataReloadTest::writeClimates(const QByteArray &from, const QByteArray &to) const
{
    QFile sample(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray content = sample.readAll();
    const qsizetype at = content.indexOf(from);
    QVERIFY(at >= 0);
    content.replace(at, from.size(), to);
    QSaveFile file(folder->filePath("weathercommon.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

QStringList DataReloadTest::items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QList<MessageBoxes::Request> DataReloadTest::problems() const
{
    QList<MessageBoxes::Request> warnings;
    for (const MessageBoxes::Request &request : std::as_const(folder->boxes))
        if (request.icon != QMessageBox::Information)
            warnings.append(request);
    return warnings;
}

bool DataReloadTest::boxShown() const
{
    return std::any_of(folder->boxes.cbegin(), folder->boxes.cend(),
                       [](const MessageBoxes::Request &request) { return !request.inTray; });
}

void DataReloadTest::editInPlaceShowsAndKeepsTheChosenJob()
{
    Widget w;
    QVERIFY(w.startupOk);
    QComboBox *jobs = jobCombo(w);
    jobs->setCurrentIndex(1);
    writeSchedule("{ n = \"양치기\", s = 540, e = 1080 }, "
                  "{ n = \"방앗간\", s = \"06:30\", e = \"10:30\" }, "
                  "{ n = \"빵집\", s = 810, e = 1350 }");
    QTRY_COMPARE(items(jobs), QStringList({"양치기", "방앗간", "빵집"}));
    QCOMPARE(jobs->currentText(), QStringLiteral("빵집"));
    QVERIFY(problems().isEmpty() && !boxShown()); // a good edit interrupts nobody
    w.refresh();
    QVERIFY(w.findChild<QLabel *>("jobStatusLabel")->text().contains(QStringLiteral("중")));
}

void DataReloadTest::atomicSaveShowsToo()
{
    Widget w;
    QComboBox *jobs = jobCombo(w);
    writeSchedule("{ n = \"여관\", s = \"18:00\", e = \"23:30\" }", true);
    QTRY_COMPARE(items(jobs), QStringList({"여관"}));
    // The file renamed into place is watched in its turn.
    writeSchedule("{ n = \"도서관\", s = 720, e = 1260 }");
    QTRY_COMPARE(items(jobs), QStringList({"도서관"}));
}

void DataReloadTest::badEditKeepsTheRunningScheduleAndSaysWhy()
{
    Widget w;
    QComboBox *jobs = jobCombo(w);
    jobs->setCurrentIndex(1);
    writeSchedule("{ n = \"여관\", s = \"아홉시\", e = \"23:30\" }");
    QTRY_COMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    QCOMPARE(problems()[0].title, problems()[0].inTray ? w.windowTitle() : QStringLiteral("확인"));
    QVERIFY(problems()[0].text.contains(QStringLiteral("이전 일정을 그대로")));
    QVERIFY2(problems()[0].details.contains(QStringLiteral("4번째 줄")) &&
                 problems()[0].details.contains(QStringLiteral("여관")) &&
                 problems()[0].details.contains(QStringLiteral("시작(s)")),
             qPrintable(problems()[0].details));
    QCOMPARE(items(jobs), QStringList({"방앗간", "빵집"}));
    QCOMPARE(jobs->currentIndex(), 1);
    w.refresh();
    QCOMPARE(w.findChild<QLabel *>("dorrikLabel")->text().contains(QStringLiteral("풍차 앞")),
             true);

    // Fixed, it takes effect after all.
    writeSchedule("{ n = \"여관\", s = \"09:00\", e = \"23:30\" }");
    QTRY_COMPARE(items(jobs), QStringList({"여관"}));
    QCOMPARE(problems().size(), 1);
}

void DataReloadTest::removedJobFallsBackToTheFirst()
{
    Widget w;
    QComboBox *jobs = jobCombo(w);
    jobs->setCurrentIndex(1);
    writeSchedule("{ n = \"여관\", s = 1620, e = 2115 }, { n = \"방앗간\", s = 585, e = 945 }");
    QTRY_COMPARE(items(jobs), QStringList({"여관", "방앗간"}));
    QCOMPARE(jobs->currentIndex(), 0);
}

void DataReloadTest::trayItemReloadsAtOnce()
{
    Widget w;
    auto *reload = w.findChild<QAction *>("reloadDataAction");
    QVERIFY(reload);
    QCOMPARE(reload->text(), QStringLiteral("데이터 다시 읽기"));
    writeSchedule("{ n = \"대장간\", s = 1080, e = 1620 }");
    reload->trigger(); // before the watcher has settled
    QCOMPARE(items(jobCombo(w)), QStringList({"대장간"}));

    writeSchedule("{ n = \"대장간\" s = 1080 }");
    reload->trigger();
    QCOMPARE(problems().size(), 1);
    QVERIFY2(problems()[0].details.contains(QStringLiteral("4번째 줄")),
             qPrintable(problems()[0].details));
    QCOMPARE(items(jobCombo(w)), QStringList({"대장간"}));
}

void DataReloadTest::brokenClimateFileIsToldOnceWithoutBlocking()
{
    writeClimates("maxLevel=\"6\"/>", "maxLevel=\"6\">"); // a tag left open
    Widget w;
    QVERIFY(w.startupOk);
    QCOMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    QVERIFY(problems()[0].text.startsWith(QStringLiteral("날씨파일[weathercommon.xml]에 오류가")));
    QVERIFY2(problems()[0].details.contains(QRegularExpression("\\d+번째 줄 \\d+번째 칸")),
             qPrintable(problems()[0].details));
    w.refresh();
    QCOMPARE(problems().size(), 1);
}

void DataReloadTest::climateEditsTakeEffectAndBadOnesAreKeptOut()
{
    Widget w;
    QCOMPARE(COrvaneWeather::climate(1).weight[COrvaneWeather::Clear], 40);
    writeClimates("<clear weight=\"40\" run=\"8\"/>", "<clear weight=\"90\" run=\"8\"/>");
    QTRY_COMPARE(COrvaneWeather::climate(1).weight[COrvaneWeather::Clear], 90);
    QVERIFY(problems().isEmpty() && !boxShown());

    writeClimates("<clear weight=\"40\" run=\"8\"/>", "<clear weight=\"70\" run=\"8\">");
    QTRY_COMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    QVERIFY(problems()[0].text.contains(QStringLiteral("이전 날씨를 그대로")));
    QVERIFY2(problems()[0].details.contains(QStringLiteral("번째 칸")),
             qPrintable(problems()[0].details));
    QCOMPARE(COrvaneWeather::climate(1).weight[COrvaneWeather::Clear], 90);
}

QTEST_MAIN(DataReloadTest)
#include "tst_datareload.moc"
