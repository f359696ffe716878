#include "components/noticeoutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

namespace
{

// The 16-bit samples of a WAV file as the chime is written (one "fmt " chunk, then "data").
QList<qint16> samples(const QByteArray &wav)
{
    const qsizetype data = wav.indexOf("data");
    if (data < 0)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(wav.constData() + data + 4);
    QList<qint16> out;
    for (qsizetype i = data + 8; i + 1 < data + 8 + qsizetype(length) && i + 1 < wav.size(); i += 2)
        out.append(qFromLittleEndian<qint16>(wav.constData() + i));
    return out;
}

int peak(const QList<qint16> &values)
{
    int top = 0;
    for (qint16 v : values)
        top = qMax(top, qAbs(int(v)));
    return top;
}

} // namespace

class TestNoticeOutput : public QObject
{
    Q_OBJECT

  private slots:
    void chimeIsAShortMonoWav();
    void chimeVolume_data();
    void chimeVolume();
    void silentMachineIsNoError();
};

void TestNoticeOutput::chimeIsAShortMonoWav()
{
    const QByteArray wav = chimeWav();
    QVERIFY(wav.startsWith("RIFF"));
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1));  // PCM
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1));  // mono
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16)); // bits
    const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + 24);
    const QList<qint16> values = samples(wav);
    QVERIFY(!values.isEmpty());
    // Short enough never to run into the next notice, loud enough to be heard, never clipped.
    QVERIFY(values.size() < int(rate));
    QVERIFY(peak(values) > 8000);
    QVERIFY(peak(values) < 32767);
    QVERIFY(qAbs(int(values.last())) < 64);
    QVERIFY(wav.size() < 64 * 1024);
}

void TestNoticeOutput::chimeVolume_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("percent");
    QTest::newRow("full") << 100 << 100;
    QTest::newRow("half") << 50 << 50;
    QTest::newRow("silent") << 0 << 0;
    QTest::newRow("below the range") << -20 << 0;
    QTest::newRow("above the range") << 250 << 100;
}

void TestNoticeOutput::chimeVolume()
{
    QFETCH(int, volume);
    QFETCH(int, percent);
    const QList<qint16> full = samples(chimeWav(100));
    const QList<qint16> scaled = samples(chimeWav(volume));
    QCOMPARE(scaled.size(), full.size());
    QVERIFY(qAbs(peak(scaled) - peak(full) * percent / 100) <= 1);
    QCOMPARE(chimeWav(volume).size(), chimeWav(100).size());
}

void TestNoticeOutput::silentMachineIsNoError()
{
    // The test machine has no sound card and no voice: the platform's back-end takes the requests
    // and returns at once, without a message. It is the real back-end: the sound module was found.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("sound module")));
    QElapsedTimer elapsed;
    elapsed.start();
    {
        auto output = makeNoticeOutput();
        QVERIFY(output);
        for (int i = 0; i < 3; ++i) {
            output->playChime(80);
            output->speak(QStringLiteral("빵집 아르바이트 시작 3분 전입니다."), 80);
        }
        QTest::qWait(100);
    }
    QVERIFY(elapsed.elapsed() < 5000);
}

QTEST_MAIN(TestNoticeOutput)
#include "tst_noticeoutput.moc"
