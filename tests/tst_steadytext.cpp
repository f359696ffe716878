// A value label that keeps its size while a countdown ticks: the text must always fit, and only
// a text of another form may move the window's layout.
#include "app/application.h"
#include "ui/steadytext.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTest>

namespace
{
// The size the label would take for `text` on its own, without any fixed size.
QSize naturalSize(const QString &text, const QFont &font)
{
    QLabel plain(text);
    plain.setFont(font);
    return plain.sizeHint();
}
} // namespace

class SteadyTextTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        // The timer's own fonts, with the stand-ins a machine without Gulim gets: Hangul beside
        // digits whose widths may differ.
        prepareApplication(*qApp);
    }

    void digitForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("countdown")
            << QStringLiteral("열림 (12:59 남음)") << QStringLiteral("열림 (00:00 남음)");
        QTest::newRow("no digits") << QStringLiteral("닫힘") << QStringLiteral("닫힘");
        QTest::newRow("empty") << QString() << QString();
        // Only 0-9: other scripts' digits are letters of the text as far as the form goes.
        QTest::newRow("full-width digit") << QStringLiteral("１2") << QStringLiteral("１0");
    }
    void digitForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QCOMPARE(::digitForm(text), form);
    }

    // Counting down through every digit, the label never changes size and never cuts a text.
    void tickingKeepsOneSizeThatFitsEveryText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("clock") << QStringLiteral("%1%1:%1%1:%1%1");
        QTest::newRow("countdown") << QStringLiteral("Deneb 에서 열림 (%1%1:%1%1 남음)");
        QTest::newRow("two lines") << QStringLiteral("대기중\n%1%1:%1%1 후 시작");
    }
    void tickingKeepsOneSizeThatFitsEveryText()
    {
        QFETCH(QString, pattern);
        QLabel label(QStringLiteral("loading..."));
        setSteadyText(&label, pattern.arg(QLatin1Char('5')));
        const QSize steady = label.size();
        QCOMPARE(label.minimumSize(), steady);
        QCOMPARE(label.maximumSize(), steady);
        for (char digit = '0'; digit <= '9'; ++digit) {
            const QString text = pattern.arg(QLatin1Char(digit));
            setSteadyText(&label, text);
            QCOMPARE(label.text(), text);
            QCOMPARE(label.size(), steady);
            const QSize natural = naturalSize(text, label.font());
            QVERIFY2(natural.width() <= steady.width() && natural.height() <= steady.height(),
                     qPrintable(text));
        }
    }

    // A text of another form (longer, shorter, more lines) sizes the label to itself.
    void anotherFormTakesItsOwnSize_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("longer") << QStringLiteral("닫힘")
                                << QStringLiteral("아주 먼 은모래항 등대");
        QTest::newRow("shorter") << QStringLiteral("아주 먼 은모래항 등대 (12:00 남음)")
                                 << QStringLiteral("닫힘");
        QTest::newRow("more lines") << QStringLiteral("대기중") << QStringLiteral("대기중\n다음");
    }
    void anotherFormTakesItsOwnSize()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QLabel label;
        setSteadyText(&label, first);
        setSteadyText(&label, second);
        QCOMPARE(label.text(), second);
        QCOMPARE(label.size(), naturalSize(second, label.font()));
    }
};

QTEST_MAIN(SteadyTextTest)
#include "tst_steadytext.moc"
